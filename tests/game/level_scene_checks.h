#pragma once
// Shared by the level tests.
// Level scene files: what every level scene carries whatever its script (hint dots inside the
// Hints container and where a finger can draw, the three poses, the tick grown from nothing on
// a win, the line parent, the focus point and set checkpoints), loading one into a test's own
// scene, and playing a level headless with one stroke to see whether it wins or loses.
// Level scripts in small scenes built in code: a started level with what a scene gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "level_blocks/hint_dot.h"
#include "level_blocks/level_trigger.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

// --- Level scene files -----------------------------------------------------------------------

inline bool IsBelow(const engine::Transform* t, const engine::GameObject* ancestor) {
  for (; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

inline void ExpectPlayableScene(const Level& level) {
  ASSERT_TRUE(level.Hints);
  for (auto& dot : level.listHintDot) {
    ASSERT_TRUE(dot);
    EXPECT_TRUE(IsBelow(dot->transform(), level.Hints.Get()));
    engine::Vec3 p = dot->transform()->position();
    // Inside the view and below the in-game buttons.
    EXPECT_LE(std::abs(p.x), 2.7f) << dot->gameObject()->name;
    EXPECT_GT(p.y, -5.f);
    EXPECT_LT(p.y, 3.6f) << dot->gameObject()->name;
  }
  ASSERT_TRUE(level.poseBefor && level.poseWin && level.poseLose);
  EXPECT_TRUE(level.poseBefor->activeSelf());
  EXPECT_FALSE(level.poseWin->activeSelf());
  EXPECT_FALSE(level.poseLose->activeSelf());
  ASSERT_TRUE(level.tick);
  EXPECT_NE(level.tick->gameObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
  EXPECT_EQ(level.tick->localScale().x, 0) << "the win grows the tick from nothing";
  EXPECT_TRUE(level.lineParent);
  EXPECT_TRUE(level.offset);
  for (auto& t : level.listLevelTrigger) EXPECT_TRUE(t);
}

/// A playable scene whose hint path (two dots at least) shows only when asked for.
inline void ExpectHiddenHintInPlayableScene(const Level& level) {
  ASSERT_TRUE(level.Hints);
  EXPECT_FALSE(level.Hints->activeSelf()) << "the hint shows only when asked for";
  ASSERT_GE(level.listHintDot.size(), 2u);
  ExpectPlayableScene(level);
}

/// The scene file Levels/Level_<number> loaded into the fixture's scene: its root's L, or
/// null when the file does not hold exactly one root.
template <class L = Level>
L* LoadLevelScene(testing_support::GameFixture& fx, int number) {
  auto roots = engine::SceneLoader::Load(fx.scene(), "Levels/Level_" + std::to_string(number));
  return roots.size() == 1 ? roots[0]->GetComponent<L>() : nullptr;
}

/// A test of the level scene whose number its case carries, in a scene of its own.
template <class Case>
class LevelSceneTest : public ::testing::TestWithParam<Case> {
 protected:
  Level* Load() { return LoadLevelScene(fx, this->GetParam().number); }
  testing_support::GameFixture fx;
};

/// The body on the object of a scene reference (null when either is missing).
template <class T>
engine::RigidBody2D* BodyOf(const engine::Handle<T>& h) {
  return h ? h->gameObject()->template GetComponent<engine::RigidBody2D>() : nullptr;
}

/// A prop that waits in place until the script releases it.
template <class T>
void ExpectHeldProp(const engine::Handle<T>& h) {
  auto* rb = BodyOf(h);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType, engine::BodyType::Kinematic);
}

/// Plays level `number` headless for `seconds` of game time with one stroke, drawn from 0.5 s
/// over `duration` seconds: `stroke` is a JSON array of world points, or "\"hint\"" for the
/// level's hint path. A win logs "CheckWin" and no "Fail <number>"; a loss the other way round.
inline void ExpectStrokeVerdict(int number, const std::string& stroke, double duration,
                                double seconds, bool wins, const std::string& why) {
  testing_support::GameRun run;
  run.prefs["CurrentLevelKey"] = number;
  run.input = {R"({"t":0.5,"stroke":)" + stroke + R"(,"duration":)" + std::to_string(duration) +
               "}"};
  ASSERT_TRUE(run.Run(seconds));
  const std::string fail = "Fail " + std::to_string(number);
  if (wins) {
    EXPECT_GT(run.TimeOfLog("CheckWin"), 0) << why;
    EXPECT_LT(run.TimeOfLog(fail), 0) << why;
  } else {
    EXPECT_LT(run.TimeOfLog("CheckWin"), 0) << why;
    EXPECT_GT(run.TimeOfLog(fail), 0) << why;
  }
}

/// A stroke near the hint that misses what the scene makes the level need.
struct WrongIdeaCase {
  int number;
  const char* stroke;  ///< world points
  const char* why;
};

inline void PrintTo(const WrongIdeaCase& c, std::ostream* os) { *os << "Level_" << c.number; }

// --- Level scripts in scenes built in code ---------------------------------------------------

/// Gives a level being built its three poses (win and lose hidden) and a line parent, as
/// level scenes have them.
inline void AddPosesAndLineParent(testing_support::GameFixture& fx, Level& level,
                                  engine::GameObject& root) {
  level.poseBefor = fx.Object("PoseBefore", &root);
  level.poseWin = fx.Object("PoseWin", &root);
  level.poseLose = fx.Object("PoseLose", &root);
  level.poseWin->SetActive(false);
  level.poseLose->SetActive(false);
  level.lineParent = fx.Object("Strokes", &root)->transform();
}

/// What the game controller has while a built level starts.
struct StartedAs {
  /// The level the controller plays: not 1, whose win it remembers for the tutorial.
  int playing = 2;
  /// Whether the controller has a tutorial hand.
  bool hand = true;
};

/// A level built with its poses, its line parent and what `setup` adds, whose start step has
/// run.
template <class L>
L& StartedLevel(testing_support::GameFixture& fx, StartedAs as,
                const std::function<void(L&, engine::GameObject&)>& setup = nullptr) {
  if (as.hand) fx.controller().handTutorial = fx.Object("Hand");
  L& level = fx.BuildLevel<L>([&](L& l, engine::GameObject& root) {
    AddPosesAndLineParent(fx, l, root);
    if (setup) setup(l, root);
  });
  fx.Frame();
  fx.controller().currentLevelID = as.playing;
  return level;
}

/// A checkpoint of the level (a trigger area at `at`), passed or not.
inline LevelTrigger* AddCheckpoint(testing_support::GameFixture& fx, Level& level,
                                   engine::GameObject& root, bool passed, engine::Vec2 at = {0, 4},
                                   engine::Vec2 size = {0.5f, 0.5f}) {
  auto* t = fx.StaticBox("checkpoint", at, size, true, &root)->AddComponent<LevelTrigger>();
  t->pass = passed;
  level.listLevelTrigger.push_back(t);
  return t;
}
