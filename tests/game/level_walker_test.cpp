// A walker moved by its transform meets what lies ahead: a wall, a frozen stroke or a
// kinematic prop stops it where it stands; a loose dynamic body is shoved along; the ground
// it walks on never holds it back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "levels/level_9.h"
#include "tests/support/game_fixture.h"

namespace level_walker_test {

using engine::BodyType;
using engine::GameObject;
using testing_support::GameFixture;

enum class Ahead { Nothing, StaticWall, FrozenStroke, KinematicProp, LooseCrate };

struct WalkCase {
  const char* name;
  Ahead ahead;
  bool stops;   ///< the walker ends up in front of x -0.8 - its half width
  bool climbs;  ///< the physics may lift him onto what he shoves
};

TEST(LevelWalker, StopsAgainstSolidsAndIsNeverThrownOverThem) {
  const WalkCase cases[] = {{"open ground", Ahead::Nothing, false, false},
                            {"wall", Ahead::StaticWall, true, false},
                            {"frozen stroke", Ahead::FrozenStroke, true, false},
                            {"kinematic prop", Ahead::KinematicProp, true, false},
                            {"loose crate", Ahead::LooseCrate, false, true}};
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture fx;
    engine::RigidBody2D* hero = nullptr;
    auto& level = fx.BuildLevel<Level_9>([&](Level_9& l, GameObject& root) {
      fx.StaticBox("ground", {0, -3.4f}, {6, 2}, false, &root);
      GameObject* walker = fx.Object("Walker", &root);
      walker->tag = "nc";
      walker->transform()->SetPosition({-2.2f, -1.74f, 0});
      auto* capsule = walker->AddComponent<engine::CapsuleCollider2D>();
      capsule->size = {0.9f, 1.16f};
      capsule->offset = {0, -0.08f};
      hero = walker->AddComponent<engine::RigidBody2D>();
      hero->freezeRotation = true;
      l.nc = walker->transform();
    });
    // The thin vertical stroke of a player's wall, from just above his head into the ground.
    switch (c.ahead) {
      case Ahead::Nothing:
        break;
      case Ahead::StaticWall:
        fx.StaticBox("wall", {-0.8f, -1.64f}, {0.08f, 1.8f}, false, level.gameObject());
        break;
      case Ahead::FrozenStroke:
        fx.Stroke(level, {-0.8f, -1.64f}, {0.08f, 1.8f})->SetConstraints(true, true, true);
        break;
      case Ahead::KinematicProp:
        fx.DynamicBox("prop", {-0.8f, -1.64f}, {0.08f, 1.8f}, "Untagged", level.gameObject())
            ->SetBodyType(BodyType::Kinematic);
        break;
      case Ahead::LooseCrate:
        fx.DynamicBox("crate", {-0.8f, -2.1f}, {0.5f, 0.5f}, "Untagged", level.gameObject());
        break;
    }
    fx.Seconds(0.3);  // settle on the ground
    float groundY = hero->position().y;
    level.isRun = true;
    float highest = groundY;
    for (int i = 0; i < 120; ++i) {
      fx.Frame();
      highest = std::max(highest, hero->position().y);
    }
    if (!c.climbs) {
      EXPECT_LT(highest - groundY, 0.1f) << "thrown up";
    }
    if (c.stops) {
      EXPECT_LT(hero->position().x, -0.8f - 0.45f + 0.05f);
    } else {
      EXPECT_GT(hero->position().x, 0.f) << "held back";
    }
  }
}

}  // namespace level_walker_test
