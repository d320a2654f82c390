#pragma once
// What every level scene carries whatever its script: hint dots inside the Hints container
// and where a finger can draw, the three poses, the tick (grown from nothing on a win), the
// line parent, the focus point and set checkpoints.
#include <gtest/gtest.h>

#include <cmath>

#include "core/level.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "level_blocks/hint_dot.h"
#include "level_blocks/level_trigger.h"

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
