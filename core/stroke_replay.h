#pragma once
// "Show my line": the level of a kept solution is loaded again and its stroke is drawn back
// through the scripted-input path, the same one a finger's pointer takes, frame for frame
// from the same frame after the load. A faint ghost of the whole stroke shows where it goes
// until the level is decided.
#include <optional>

#include "core/solution.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

class StrokeReplay : public engine::Component {
  ZEN_COMPONENT(StrokeReplay)
 public:
  static engine::Handle<StrokeReplay> instance;

  engine::Handle<engine::LineRenderer> ghost;

  void Awake() override;
  void Update() override;

  /// Replays `solution` on the level just loaded (call right after LoadLevel of its level).
  void Play(const Solution& solution);
  bool playing() const { return pending_.has_value(); }

 private:
  void Stop();

  std::optional<Solution> pending_;
  engine::Handle<engine::GameObject> level_;
  bool injected_ = false;
};
