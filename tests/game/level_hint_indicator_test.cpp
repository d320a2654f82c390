// The animated hint indicator (top right, pointing at the hint button) stays clear of what a
// level asks the player to read and reach: its instruction line and its goals (the stars the
// line must pass, the win areas and the goals a prop has to land in). Checked in screen
// pixels on every screen shape we ship for, over the whole tap animation of the indicator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_rect.h"
#include "level_blocks/goal_catch.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger1.h"
#include "level_blocks/level_trigger_win.h"
#include "tests/support/game_run.h"
#include "ui/ui_controller.h"

namespace level_hint_indicator_test {

struct Box {
  float x0, y0, x1, y1;  // screen pixels, y down
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box Union(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box FromRect(const engine::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

/// A world rectangle of half sides (hx, hy) about `c`, on screen.
Box WorldBox(const engine::Camera& cam, engine::Vec3 c, float hx, float hy) {
  engine::Vec3 a = cam.WorldToScreenPoint({c.x - hx, c.y + hy, c.z});
  engine::Vec3 b = cam.WorldToScreenPoint({c.x + hx, c.y - hy, c.z});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// The pixels the indicator can cover: its own rectangle and its ring and hand, wherever
/// the tap animation moves and grows them.
Box IndicatorReach(testing_support::GameRun& run) {
  engine::GameObject* hint = UIController::instance->hintObj.Get();
  Box reach = FromRect(hint->GetComponent<engine::UIRect>()->ScreenBounds());
  for (int step = 0; step < 14; ++step) {
    for (auto* r : hint->GetComponentsInChildren<engine::UIRect>())
      reach = Union(reach, FromRect(r->ScreenBounds()));
    run.RunMore(0.1);
  }
  return reach;
}

struct Named {
  std::string what;
  Box box;
};

/// The instruction line and every goal of the level in play, on screen.
std::vector<Named> ReadAndReach(testing_support::GameRun& run, const Level& level) {
  engine::Camera& cam = *engine::Camera::main(run.session().runtime().scene());
  engine::Renderer& renderer = *run.session().runtime().renderer();
  float ppu = cam.pixelsPerUnit();
  std::vector<Named> out;
  for (auto* text : level.gameObject()->GetComponentsInChildren<engine::TextRenderer>()) {
    float h = text->fontSize * std::abs(text->transform()->lossyScale().y);
    int pointSize = static_cast<int>(std::lround(h * ppu));
    engine::Vec2 px = renderer.MeasureText(text->font, pointSize, text->text);
    float w = px.x / ppu;
    float left = text->alignment == engine::TextAlignment::Left    ? 0
                 : text->alignment == engine::TextAlignment::Right ? -w
                                                                   : -w / 2;
    engine::Vec3 p = text->transform()->position();
    out.push_back({"text \"" + text->text + "\"",
                   WorldBox(cam, {p.x + left + w / 2, p.y, p.z}, w / 2, px.y / ppu / 2)});
  }
  auto addGoal = [&](engine::GameObject* go) {
    engine::Vec3 p = go->transform()->position();
    Box box = WorldBox(cam, p, 0.25f, 0.25f);
    for (auto* s : go->GetComponentsInChildren<engine::SpriteRenderer>()) {
      engine::Vec3 sc = s->transform()->lossyScale();
      engine::Vec2 size = s->DrawnSize(renderer);
      box = Union(box, WorldBox(cam, s->transform()->position(), std::abs(size.x * sc.x) / 2,
                                std::abs(size.y * sc.y) / 2));
    }
    out.push_back({"goal " + go->name, box});
  };
  for (auto& t : level.listLevelTrigger)
    if (t) addGoal(t->gameObject());
  for (auto& t : level.listLevelTrigger1)
    if (t) addGoal(t->gameObject());
  for (auto* w : level.gameObject()->GetComponentsInChildren<LevelTriggerWin>())
    addGoal(w->gameObject());
  for (auto* c : level.gameObject()->GetComponentsInChildren<GoalCatch>())
    addGoal(c->look ? c->look->gameObject() : c->gameObject());
  return out;
}

TEST(LevelHintIndicator, StaysClearOfInstructionAndGoalsOnEveryScreen) {
  const struct {
    int w, h;
  } screens[] = {{1080, 1920}, {1080, 2400}, {1170, 2532}, {720, 1280}, {1536, 2048}};
  for (auto s : screens) {
    testing_support::GameRun run;
    run.width = s.w;
    run.height = s.h;
    run.prefs["CurrentLevelKey"] = 3;
    ASSERT_TRUE(run.Run(0.05));
    for (int n = 1; n <= 20; ++n) {
      GameController::instance->LoadLevel(n);
      run.RunMore(0.2);
      Level* level = GameController::instance->currentLevel.Get();
      ASSERT_TRUE(level) << n;
      // The two drawing tutorials hide the indicator while their hand shows the way.
      if (!UIController::instance->hintObj->activeInHierarchy()) {
        EXPECT_LE(n, 2) << "level " << n << " hides the hint indicator";
        continue;
      }
      Box indicator = IndicatorReach(run);
      std::vector<Named> items = ReadAndReach(run, *level);
      EXPECT_FALSE(items.empty()) << "level " << n;
      for (const Named& item : items)
        EXPECT_FALSE(indicator.Overlaps(item.box))
            << s.w << "x" << s.h << " level " << n << ": the hint indicator covers the "
            << item.what;
    }
  }
}

}  // namespace level_hint_indicator_test
