#pragma once
// Keeps the stroke of the level in play as a Solution: the pointer's screen position on
// each frame from the press to the release, read exactly as the game controller reads it
// for the line. The win popup keeps the stroke that won.
#include <optional>

#include "core/solution.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

class StrokeRecorder : public engine::Component {
  ZEN_COMPONENT(StrokeRecorder)
 public:
  static engine::Handle<StrokeRecorder> instance;

  void Awake() override;
  void Update() override;

  /// The last released stroke, when it was drawn on the level now loaded.
  std::optional<Solution> LastStroke() const;

 private:
  engine::Handle<engine::GameObject> level_;  ///< the level the strokes below belong to
  bool pressed_ = false;
  Solution drawing_;
  std::optional<Solution> released_;
};
