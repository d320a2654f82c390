// A bell struck by a "box" body swings about where it hangs and comes to rest; other bodies
// leave it alone, and a strike while it swings does not start it over.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "level_blocks/bell_ring.h"
#include "tests/support/game_fixture.h"

namespace level_bell_test {

using engine::GameObject;

TEST(LevelBell, SwingsWhenABoxStrikesItThenRests) {
  for (const char* tag : {"box", "zindle"}) {
    SCOPED_TRACE(tag);
    testing_support::GameFixture fx;
    BellRing* bell = nullptr;
    GameObject* picture = nullptr;
    fx.BuildLevel<Level>([&](Level&, GameObject& root) {
      GameObject* o = fx.Object("Bell", &root);
      picture = fx.Object("Swing", o);
      bell = o->AddComponent<BellRing>();
      bell->swing = picture->transform();
    });
    GameObject* ball = fx.Object("Ball");
    ball->tag = tag;
    engine::Contact hit;
    hit.other = ball;
    bell->OnContactEnter(hit);
    fx.Seconds(0.15);
    const bool struck = std::string(tag) == "box";
    EXPECT_EQ(std::abs(picture->transform()->localRotation()) > 5, struck);
    bell->OnContactEnter(hit);  // still swinging: no new swing
    fx.Seconds(1.2);
    EXPECT_NEAR(picture->transform()->localRotation(), 0, 1e-3);
    EXPECT_FALSE(bell->isSwinging);
  }
}

}  // namespace level_bell_test
