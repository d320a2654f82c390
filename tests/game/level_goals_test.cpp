// What a level shows as its goal is what happens: level 10's ball has to land in the basket
// before the level is won (a track through the stars that leaves it lying elsewhere loses),
// level 12's egg wins by landing in the nest, and level 15's balloon floats off once he lets
// go of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/level_runner.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/app/runtime.h"
#include "engine/scene/game_object.h"
#include "level_blocks/goal_catch.h"
#include "nlohmann/json.hpp"

namespace level_goals_test {

struct Played {
  app::LevelRunResult result;
  engine::Vec3 ball;  ///< where the ball (or egg) was when the level was decided
  bool caught = false;
  bool goalVerdict = false;  ///< the win came from a goal area, not from a time-out
};

std::unique_ptr<app::GameSession> Start(int level, const std::vector<engine::Vec2>& stroke,
                                        app::RunDirs& dirs, double duration = 0.6) {
  std::string error;
  auto session = app::StartSessionAt(level, dirs.Next(), 1, {}, &error);
  EXPECT_TRUE(session) << error;
  if (!session) return session;
  nlohmann::json line = {{"t", 0.5}, {"duration", duration}};
  if (stroke.empty()) {
    line["stroke"] = "hint";
  } else {
    line["stroke"] = nlohmann::json::array();
    for (auto p : stroke) line["stroke"].push_back({p.x, p.y});
  }
  EXPECT_TRUE(session->runtime().script().Parse(line.dump(), "test", &error)) << error;
  return session;
}

Played PlayToGoal(int level, const char* prop, const std::vector<engine::Vec2>& stroke,
                  app::RunDirs& dirs, double duration = 0.6) {
  Played p;
  auto session = Start(level, stroke, dirs, duration);
  if (!session) return p;
  p.result = app::RunUntilDecided(*session, 12);
  engine::Scene& scene = session->runtime().scene();
  if (engine::GameObject* ball = scene.Find(prop)) p.ball = ball->transform()->position();
  if (auto* c = scene.FindObjectOfType<GoalCatch>()) p.caught = c->isReached;
  if (Level* l = GameController::instance->currentLevel.Get()) p.goalVerdict = l->isTriggerWin;
  return p;
}

Played PlayLevel10(const std::vector<engine::Vec2>& stroke, app::RunDirs& dirs) {
  return PlayToGoal(10, "Ball", stroke, dirs);
}

TEST(LevelGoals, Level10IsWonOnlyWithTheBallInTheBasket) {
  app::RunDirs dirs;
  Played hint = PlayLevel10({}, dirs);
  EXPECT_STREQ(app::OutcomeName(hint.result.outcome), "WIN");
  EXPECT_TRUE(hint.caught);
  // The basket stands at x 0.85 on the ground; its floor is at about y -3.1.
  EXPECT_NEAR(hint.ball.x, 0.85f, 0.5f);
  EXPECT_LT(hint.ball.y, -2.4f);

  // Through all three stars and well within the length budget, but the track turns up at
  // its end: the ball rolls back and settles in the dip, short of the basket.
  Played hooked = PlayLevel10({{-1.45f, 0.7f},
                               {-1.15f, -0.5f},
                               {-0.7f, -1.3f},
                               {-0.25f, -1.55f},
                               {0.5f, -1.85f},
                               {0.95f, -1.35f}},
                              dirs);
  EXPECT_STREQ(app::OutcomeName(hooked.result.outcome), "LOSE");
  EXPECT_FALSE(hooked.caught);
  EXPECT_GT(hooked.ball.y, -2.0f) << "the ball stays on the track";
}

// The bird lets the egg go 0.8 s after the stroke, and the script calls it a win 2.5 s after
// the stroke whatever happened; the nest has to be reached in between, and it is the nest's
// win area that decides.
TEST(LevelGoals, Level12IsWonByTheEggLandingInTheNest) {
  app::RunDirs dirs;
  Played hint = PlayToGoal(12, "Egg", {}, dirs);
  EXPECT_STREQ(app::OutcomeName(hint.result.outcome), "WIN");
  EXPECT_TRUE(hint.goalVerdict) << "won by the nest, not by the time-out";
  EXPECT_TRUE(hint.caught) << "the nest pops when the egg lands";
  // The nest sits on the ledge at x 1.55; its bed is at about y -2.2.
  EXPECT_NEAR(hint.ball.x, 1.55f, 0.65f);
  EXPECT_NEAR(hint.ball.y, -1.95f, 0.35f);

  // A slide that starts too far down the lane: the egg falls past it onto the spikes.
  Played missed = PlayToGoal(12, "Egg", {{-0.35f, -0.35f}, {0.95f, -1.52f}}, dirs);
  EXPECT_STREQ(app::OutcomeName(missed.result.outcome), "LOSE");
  EXPECT_FALSE(missed.caught);
}

// Only a stroke through both stars is frozen at the bird's 0.8 s; anything shorter keeps
// falling and the egg follows it onto the spikes. A dab or cup that caught the egg in the
// lane and held it until the time-out used to win without the nest.
TEST(LevelGoals, Level12ShortCatchesUnderTheEggLose) {
  struct Catch {
    const char* name;
    std::vector<engine::Vec2> stroke;
    double duration;
  };
  const Catch catches[] = {
      {"flat dab under the egg", {{-1.3f, 0.65f}, {-0.9f, 0.65f}}, 0.3},
      {"flat dab lower in the lane", {{-1.35f, 0.3f}, {-0.85f, 0.3f}}, 0.3},
      {"wider dab", {{-1.5f, 0.5f}, {-0.8f, 0.5f}}, 0.6},
      {"tilted dab", {{-1.5f, 0.45f}, {-0.7f, 0.3f}}, 0.3},
      {"cup under the egg", {{-1.4f, 0.7f}, {-1.3f, 0.4f}, {-0.9f, 0.4f}, {-0.8f, 0.7f}}, 0.6},
      {"upper half of the slide", {{-1.55f, 0.72f}, {-0.3f, -0.4f}}, 0.6},
  };
  app::RunDirs dirs;
  for (const Catch& c : catches) {
    SCOPED_TRACE(c.name);
    Played p = PlayToGoal(12, "Egg", c.stroke, dirs, c.duration);
    EXPECT_STREQ(app::OutcomeName(p.result.outcome), "LOSE");
    EXPECT_FALSE(p.caught);
  }
}

// Slides drawn a little off the hint. Those drawn to the left used to tip over the upper peg
// before the bird let go and leave the egg lying on a flat stroke; those drawn so the egg
// lands on their upper end sent it down the wall. Either way the egg was still outside the
// nest at the time-out, which the script calls a win. Now each either carries the egg into
// the nest or the egg breaks.
TEST(LevelGoals, Level12SlidesOffTheHintNeverWinOutsideTheNest) {
  const std::vector<engine::Vec2> hint = {
      {-1.55f, 0.72f}, {-1.0f, 0.23f}, {-0.35f, -0.35f}, {0.3f, -0.94f}, {0.95f, -1.52f}};
  auto shifted = [&hint](float dx, float dy) {
    std::vector<engine::Vec2> pts = hint;
    for (engine::Vec2& p : pts) p = p + engine::Vec2{dx, dy};
    return pts;
  };
  struct Slide {
    const char* name;
    std::vector<engine::Vec2> stroke;
    bool intoTheNest;  ///< else the egg breaks
  };
  const Slide slides[] = {
      {"cut short at the lower end",
       {{-1.55f, 0.72f}, {-1.0f, 0.23f}, {-0.35f, -0.35f}, {0.3f, -0.94f}, {0.7f, -1.3f}},
       true},
      {"0.1 left", shifted(-0.1f, 0), true},
      {"0.1 up-left", shifted(-0.07f, 0.07f), true},
      {"0.1 down-left", shifted(-0.07f, -0.07f), true},
      {"0.2 left", shifted(-0.2f, 0), true},
      {"0.2 up-left", shifted(-0.14f, 0.14f), true},
      {"0.2 down-left", shifted(-0.14f, -0.14f), true},
      {"0.3 left", shifted(-0.3f, 0), true},
      {"0.3 up-left", shifted(-0.21f, 0.21f), true},
      {"0.4 up-left", shifted(-0.28f, 0.28f), true},
      {"0.3 up-right: the egg drops off its upper end", shifted(0.21f, 0.21f), false},
      {"0.4 right: the egg drops off its upper end", shifted(0.4f, 0), false},
  };
  app::RunDirs dirs;
  for (const Slide& s : slides) {
    SCOPED_TRACE(s.name);
    Played p = PlayToGoal(12, "Egg", s.stroke, dirs);
    if (s.intoTheNest) {
      EXPECT_STREQ(app::OutcomeName(p.result.outcome), "WIN");
      EXPECT_TRUE(p.goalVerdict) << "won by the nest, not by the time-out";
      EXPECT_TRUE(p.caught);
      EXPECT_NEAR(p.ball.x, 1.55f, 0.65f);
    } else {
      EXPECT_STREQ(app::OutcomeName(p.result.outcome), "LOSE");
      EXPECT_FALSE(p.caught);
    }
  }
}

TEST(LevelGoals, Level15sBalloonFloatsOffWhenHeLetsGo) {
  app::RunDirs dirs;
  auto session = Start(15, {}, dirs);
  ASSERT_TRUE(session);
  engine::Runtime& rt = session->runtime();
  engine::GameObject* balloon = rt.scene().Find("Balloon");
  ASSERT_TRUE(balloon);
  const float y0 = balloon->transform()->position().y;
  while (rt.scene().clock.time < 1.0) rt.RunFrame();  // drawing; he still holds on
  EXPECT_FLOAT_EQ(balloon->transform()->position().y, y0);
  while (rt.scene().clock.time < 2.0) rt.RunFrame();  // let go at release + 0.3 s
  EXPECT_GT(balloon->transform()->position().y, y0 + 0.5f);
  while (rt.scene().clock.time < 6.0) rt.RunFrame();
  EXPECT_FALSE(balloon->activeSelf()) << "out of sight, it is gone";
}

}  // namespace level_goals_test
