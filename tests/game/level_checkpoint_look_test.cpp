// Checkpoints show what happened: a waiting star is dim, the one the stroke passes lights up
// and pops at once and stays lit, and when the level is lost the missed ones turn red.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger1.h"
#include "tests/support/game_fixture.h"

namespace level_checkpoint_look_test {

using engine::GameObject;
using testing_support::GameFixture;

struct Star {
  GameObject* object;
  engine::SpriteRenderer* sprite;
};

// Builds one star of trigger type T and registers it by hand in the level's list for that type.
// The two lists hold different pointer types, so the choice is made at compile time and the
// push_back that would not fit T is never instantiated.
template <class T>
Star AddStar(GameFixture& fx, Level& level, engine::Vec2 at) {
  GameObject* o = fx.StaticBox("star", at, {0.4f, 0.4f}, true, level.gameObject());
  o->AddComponent<engine::SpriteRenderer>();
  T* t = o->AddComponent<T>();
  if constexpr (std::is_same_v<T, LevelTrigger>)
    level.listLevelTrigger.push_back(t);
  else
    level.listLevelTrigger1.push_back(t);
  return {o, o->GetComponent<engine::SpriteRenderer>()};
}

TEST(LevelCheckpointLook, PassedLightUpAndPopMissedTurnRedOnALoss) {
  GameFixture fx;
  auto& level = fx.BuildLevel<Level>();
  Star passed = AddStar<LevelTrigger>(fx, level, {0, 0});
  Star missed = AddStar<LevelTrigger>(fx, level, {2, 0});
  Star missedBox = AddStar<LevelTrigger1>(fx, level, {-2, 0});
  fx.Frame();
  // Copied before the stroke, so later checks compare against the dim look without fixing its
  // exact shade.
  const engine::Color waiting = passed.sprite->GetColor();
  EXPECT_LT(waiting.r, 1.f) << "a waiting star is dim";

  // The stroke starts on the first star and ends at x 0.6, leaving the stars at x 2 and -2
  // untouched.
  fx.Stroke(level, {0, 0}, {0.6f, 0.1f});
  // Few enough frames to catch the pop while the scale is still above 1.05; half a second later it
  // is back to 1.
  fx.Frames(3);
  EXPECT_GT(passed.sprite->GetColor().r, waiting.r) << "lit at once";
  EXPECT_GT(passed.object->transform()->localScale().x, 1.05f) << "pops";
  EXPECT_EQ(missed.sprite->GetColor(), waiting);
  fx.Seconds(0.5);
  EXPECT_FLOAT_EQ(passed.object->transform()->localScale().x, 1) << "back to its size";
  EXPECT_GT(passed.sprite->GetColor().r, waiting.r) << "stays lit";

  // Called directly, so the loss look is checked without waiting for a verdict.
  level.ShowPoseLose();
  for (const Star* s : {&missed, &missedBox}) {
    EXPECT_FLOAT_EQ(s->sprite->GetColor().r, 1);
    EXPECT_LT(s->sprite->GetColor().g, 0.5f) << "missed ones turn red";
  }
  // Green tells the two looks apart: under 0.5 on a missed star, over 0.9 on a lit one.
  EXPECT_GT(passed.sprite->GetColor().g, 0.9f) << "the passed one stays lit, not red";
  fx.Seconds(2);
  EXPECT_FLOAT_EQ(missed.object->transform()->localScale().x, 1) << "pulses, then rests";
}

}  // namespace level_checkpoint_look_test
