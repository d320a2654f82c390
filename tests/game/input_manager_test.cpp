// Swipes: more than 10 pixels between two consecutive frames within 0.3 s of the press.
#include "core/input_manager.h"

#include <gtest/gtest.h>

#include "core/input_util.h"
#include "engine/input/pointer.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace input_manager_test {

struct SwipeRig {
  engine::Scene scene;
  InputManager* input = nullptr;
  std::vector<std::string> events;
  SwipeRig() {
    input = scene.CreateObject("input")->AddComponent<InputManager>();
    auto log = [this](const char* name) { return [this, name] { events.push_back(name); }; };
    input->OnSwipeLeft.AddListener(log("left"));
    input->OnSwipeRight.AddListener(log("right"));
    input->OnSwipeUp.AddListener(log("up"));
    input->OnSwipeDown.AddListener(log("down"));
    scene.RunStarts();
  }
  /// One frame of 1/60 s with the pointer as given.
  void Frame(bool down, bool held, bool up, engine::Vec2 at) {
    scene.clock.frameCount++;
    scene.clock.time += 1.0 / 60;
    engine::PointerState p;
    p.down = down;
    p.held = held;
    p.up = up;
    p.position = at;
    p.touchCount = held ? 1 : 0;
    engine::Input::SetFrameState(p);
    scene.RunUpdate();
  }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

TEST(InputManagerSwipes, Table) {
  struct Case {
    const char* name;
    float holdStill;    // seconds held still after the press
    engine::Vec2 step;  // pixels per frame while moving
    int moveFrames;
    int right, left, up, down;
  } cases[] = {
      {"30 px right in one frame", 0, {30, 0}, 1, 1, 0, 0, 0},
      {"8 px per frame never swipes", 0, {8, 0}, 30, 0, 0, 0, 0},
      {"held still 0.5 s then fast", 0.5f, {40, 0}, 3, 0, 0, 0, 0},
      {"diagonal down-left raises both axes", 0, {-15, 12}, 1, 0, 1, 0, 1},
      {"finger moving up the screen", 0, {0, -20}, 3, 0, 0, 3, 0},
      {"finger moving down the screen", 0, {0, 25}, 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SwipeRig rig;
    engine::Vec2 at{500, 900};
    rig.Frame(true, true, false, at);
    for (int i = 0; i < static_cast<int>(c.holdStill * 60); ++i) rig.Frame(false, true, false, at);
    for (int i = 0; i < c.moveFrames; ++i) {
      at += c.step;
      rig.Frame(false, true, false, at);
    }
    rig.Frame(false, false, true, at);
    EXPECT_EQ(rig.Count("right"), c.right) << c.name;
    EXPECT_EQ(rig.Count("left"), c.left) << c.name;
    EXPECT_EQ(rig.Count("up"), c.up) << c.name;
    EXPECT_EQ(rig.Count("down"), c.down) << c.name;
  }
}

TEST(InputUtilRaycast, TwoFingersCastAtTheOriginWhereTheNoDrawPanelIs) {
  engine::Screen::SetSize(720, 1280);
  engine::Scene scene;
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  engine::GameObject* panel = scene.CreateObject("NoDraw", canvas->transform());
  panel->layer = engine::Layers::kDontDraw;
  auto* rect = panel->AddComponent<engine::UIRect>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
  rect->sizeDelta = {100, 100};
  panel->AddComponent<engine::UIImage>();
  engine::PointerState p;
  p.held = true;
  p.position = {300, 300};  // away from the panel
  p.touchCount = 1;
  engine::Input::SetFrameState(p);
  EXPECT_FALSE(InputUtil::IsPointerOverUIElement());
  EXPECT_FALSE(InputUtil::CheckTouchUI());
  p.touchCount = 2;
  engine::Input::SetFrameState(p);
  EXPECT_TRUE(InputUtil::IsPointerOverUIElement()) << "two fingers cast at (0, 0)";
}

}  // namespace input_manager_test
