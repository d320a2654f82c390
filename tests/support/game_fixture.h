#pragma once
// A scene of its own for game tests: the game controller, the UI controller in the Play
// state and a main camera, a level root built in code the way LoadLevel creates one, a few
// helpers for bodies, and frames run in the order of the runtime's frame at any frame time.
#include <functional>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/input/pointer.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "ui/ui_controller.h"

namespace testing_support {

class GameFixture {
 public:
  /// Frames of `frameSeconds` of game time (the runtime's headless frame by default).
  explicit GameFixture(float frameSeconds = 1.f / 60);
  ~GameFixture();
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  engine::Scene& scene() { return scene_; }
  GameController& controller() { return *controller_; }
  UIController& ui() { return *ui_; }
  engine::Camera& camera() { return *camera_; }

  /// An object of the scene; while a level is being built its callbacks wait for the level.
  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr);

  /// Builds a level root carrying L: `setup` sets its fields and adds children (through
  /// Object), then the hierarchy is created, L's creation step runs, and L becomes the
  /// controller's current level, as in LoadLevel.
  template <class L>
  L& BuildLevel(const std::function<void(L&, engine::GameObject&)>& setup = nullptr) {
    engine::GameObject* root = BeginLevel();
    L* level = root->AddComponent<L>();
    if (setup) setup(*level, *root);
    EndLevel(root, level);
    return *level;
  }

  /// A static box collider (solid or trigger area).
  engine::GameObject* StaticBox(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                                bool trigger, engine::GameObject* parent = nullptr);
  /// A dynamic box body with this tag.
  engine::RigidBody2D* DynamicBox(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                                  const std::string& tag, engine::GameObject* parent = nullptr);
  /// A released stroke as Line leaves it: a dynamic body tagged "zindle" with a line
  /// renderer, under the level's lineParent (or its root), set as `body` and `polyGon`.
  engine::RigidBody2D* Stroke(Level& level, engine::Vec2 position, engine::Vec2 size);

  /// Screen pixel of a world point, through the main camera.
  engine::Vec2 ScreenOf(engine::Vec2 world) const;

  /// The pointer of the next frames; `down` and `up` last one frame.
  engine::PointerState pointer;

  void Frame();
  void Frames(int count);
  /// Frames until at least `seconds` more of game time have been started.
  void Seconds(double seconds);
  double time() const { return scene_.clock.time; }
  float frameSeconds() const { return frameSeconds_; }

  /// Log lines written since the fixture was made.
  const std::vector<std::string>& logs() const { return logs_; }
  int LogCount(const std::string& line) const;

 private:
  engine::GameObject* BeginLevel();
  void EndLevel(engine::GameObject* root, Level* level);

  engine::Scene scene_;
  float frameSeconds_;
  double accumulator_ = 0;
  GameController* controller_ = nullptr;
  UIController* ui_ = nullptr;
  engine::Camera* camera_ = nullptr;
  bool building_ = false;
  std::vector<std::string> logs_;
  int logListener_ = 0;
};

}  // namespace testing_support
