// Scripted taps by name: a tap presses and releases through the ray cast and button path,
// or writes one error line and presses nothing. Also the lookup by name and the visible texts
// of a screen for trace snapshots.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/handler_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "render_test_support.h"
#include "ui_test_support.h"

namespace engine {

// Hint and the Next button of the hidden popup share this one counter, so a tap that reaches the
// wrong button is counted too.
class UiTapCounter : public Component {
  ZEN_COMPONENT(UiTapCounter)
 public:
  int taps = 0;
  void OnTap() { ++taps; }
};
ZEN_REGISTER(UiTapCounter, Component) {
  // The layout below binds to this name, so the two strings have to stay the same.
  RegisterHandler<UiTapCounter>("OnTap", &UiTapCounter::OnTap);
}

namespace ui_tap_test {

using test::UiScene;

// GamePlay has Hint (a button with a label) and a Cover image that is off at first; Popup is
// a hidden screen. The canvas scales 720 x 1280 onto 1080 x 1920.
constexpr const char* kLayout = R"({"objects":[
  {"id":"counter","components":[{"type":"UiTapCounter"}]},
  {"id":"canvas","components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[
    {"id":"GamePlay","components":[{"type":"UIRect","anchorMin":[0,0],"anchorMax":[1,1],
      "sizeDelta":[0,0]}],"children":[
      {"id":"LevelName","components":[{"type":"UIRect","anchoredPosition":[0,-500],
        "sizeDelta":[400,80]},{"type":"UIText","text":"Level 5"}]},
      {"id":"Hint","components":[{"type":"UIRect","anchoredPosition":[200,500],
        "sizeDelta":[120,120]},{"type":"UIImage"},
        {"type":"UIButton","onClick":[{"target":"#counter","handler":"OnTap"}]}],
       "children":[{"id":"HintLabel","components":[{"type":"UIRect","sizeDelta":[100,30]},
         {"type":"UIText","text":"Hint"}]}]},
      {"id":"Faded","components":[{"type":"UIRect"},{"type":"CanvasGroup","alpha":0},
        {"type":"UIText","text":"invisible"}]},
      {"id":"Empty","components":[{"type":"UIRect"},{"type":"UIText","text":""}]},
      {"id":"Off","active":false,"components":[{"type":"UIRect"},{"type":"UIText","text":"off"}]},
      {"id":"Cover","active":false,"components":[{"type":"UIRect","anchorMin":[0,0],
        "anchorMax":[1,1],"sizeDelta":[0,0]},{"type":"UIImage"}]}]},
    {"id":"Popup","active":false,"components":[{"type":"UIRect"}],"children":[
      {"id":"Next","components":[{"type":"UIRect"},{"type":"UIImage"},
        {"type":"UIButton","onClick":[{"target":"#counter","handler":"OnTap"}]}]}]}]}]})";

class UITap : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.Load(kLayout);
    counter_ = ui_.Get("counter")->GetComponent<UiTapCounter>();
  }
  // The scale is 1.5, so Hint's centre at (560, 1140) in reference pixels is (840, 1710) on
  // screen. A tap that mixed up the two units would miss the button.
  UiScene ui_{1080, 1920};
  UiTapCounter* counter_ = nullptr;
};

TEST_F(UITap, TapPressesTheNamedButtonThroughTheRayCast) {
  test::ErrorLog errors;
  EXPECT_TRUE(ui_.ui().Tap("GamePlay/Hint"));
  // The count is already 1 when Tap returns, with no frame run in between. The label lying over
  // Hint's centre belongs to the button and does not count as a cover.
  EXPECT_EQ(counter_->taps, 1);
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(UITap, TapOfAnElementThatCannotBePressedIsAnErrorLineAndNoPress) {
  // Each case breaks one condition for a press and names the reason expected for it. An inactive
  // element is still found by name, so "Popup/Next" gets a different reason from "GamePlay/Nope".
  // "Cover" comes after Hint among its siblings and fills the screen, so once active it lies on
  // top.
  struct Case {
    const char* path;
    std::function<void(UiScene&)> setUp;
    const char* why;
  } cases[] = {
      {"GamePlay/Nope", [](UiScene&) {}, "no UI element has this name"},
      {"Popup/Next", [](UiScene&) {}, "is not on screen (inactive)"},
      {"GamePlay/Hint", [](UiScene& s) { s.Get("Hint")->SetActive(false); },
       "is not on screen (inactive)"},
      {"GamePlay/Hint",
       [](UiScene& s) {
         s.Get("Hint")->transform()->SetLocalScale({0, 0, 0});
       },
       "is not on screen (no area)"},
      {"GamePlay/Hint",
       [](UiScene& s) {
         // Hint's centre moves to x = 360 + 900 = 1260 and its left edge to 1200, past the
         // reference width of 720.
         s.Get("Hint")->GetComponent<UIRect>()->anchoredPosition = {900, 0};
       },
       "is not on screen (outside the visible area)"},
      {"GamePlay/Hint",
       [](UiScene& s) { s.Get("Hint")->GetComponent<UIButton>()->interactable = false; },
       "is not interactable"},
      {"GamePlay/Hint",
       [](UiScene& s) { s.Get("GamePlay")->AddComponent<CanvasGroup>()->interactable = false; },
       "is not interactable"},
      {"GamePlay/Hint", [](UiScene& s) { s.Get("Cover")->SetActive(true); },
       "is covered by \"Cover\""},
      {"GamePlay/LevelName", [](UiScene&) {}, "is not a button"},
  };
  for (const Case& c : cases) {
    // The setUp functions change the scene for good, so each case loads its own and leaves the
    // fixture's alone.
    UiScene ui(1080, 1920);
    ui.Load(kLayout);
    c.setUp(ui);
    // Created after loading and setUp, so that the single line expected below is the one from Tap.
    test::ErrorLog errors;
    EXPECT_FALSE(ui.ui().Tap(c.path)) << c.why;
    EXPECT_EQ(ui.Get("counter")->GetComponent<UiTapCounter>()->taps, 0) << c.why;
    // This has to be an ASSERT, because the next line reads the first element.
    ASSERT_EQ(errors.lines.size(), 1u) << c.why;
    EXPECT_EQ(errors.lines[0], std::string("Tap ") + c.path + ": " + c.why);
  }
}

// The scripted tap must not end or replace the press that is being held. The tap gives the first
// count, and the real release still completes its own click for the second.
TEST_F(UITap, TapLeavesARealPressInProgressAlone) {
  Vec2 hint = ui_.Centre("Hint");
  ui_.Down(hint);
  EXPECT_TRUE(ui_.ui().Tap("GamePlay/Hint"));
  ui_.Up(hint);
  EXPECT_EQ(counter_->taps, 2);
}

TEST_F(UITap, FindByPathPrefersActiveObjectsAndGoesDown) {
  UISystem& ui = ui_.ui();
  EXPECT_EQ(ui.FindByPath("GamePlay/Hint"), ui_.Get("Hint"));
  // A path part matches at any depth below the one before it, not just among direct children.
  // "GamePlay/HintLabel" in the next test names the same label without its parent.
  EXPECT_EQ(ui.FindByPath("GamePlay/Hint/HintLabel"), ui_.Get("HintLabel"));
  EXPECT_EQ(ui.FindByPath("counter"), nullptr) << "not a UI object";
  // An empty part matches nothing and is not skipped.
  EXPECT_EQ(ui.FindByPath("GamePlay//Hint"), nullptr);
  // An inactive Hint met earlier in the search does not shadow the visible one.
  GameObject* hint = ui_.Get("Hint");
  // LevelName comes before the real Hint under GamePlay, so the search meets this inactive object
  // first.
  GameObject* stale = ui_.scene.CreateObject("Hint", ui_.Get("LevelName")->transform());
  stale->SetActive(false);
  EXPECT_EQ(ui.FindByPath("GamePlay/Hint"), hint);
  hint->SetActive(false);
  // Both are inactive now, so the order of the search decides.
  EXPECT_EQ(ui.FindByPath("GamePlay/Hint"), stale) << "with no active match, the first one";
}

TEST_F(UITap, VisibleTextsOfAScreen) {
  using Texts = std::vector<std::pair<std::string, std::string>>;
  // The list follows the order of the hierarchy, and each path is the screen's name plus the
  // object's own name, with parents in between left out. Faded, Empty and Off drop out for zero
  // alpha, an empty string and being inactive.
  EXPECT_EQ(ui_.ui().VisibleTexts(*ui_.Get("GamePlay")),
            (Texts{{"GamePlay/LevelName", "Level 5"}, {"GamePlay/HintLabel", "Hint"}}));
  ui_.Get("LevelName")->GetComponent<UIText>()->text = "Level 6";
  // Only the button is moved, but its label goes with it and so leaves the list.
  ui_.Get("Hint")->GetComponent<UIRect>()->anchoredPosition = {2000, 0};  // off screen
  EXPECT_EQ(ui_.ui().VisibleTexts(*ui_.Get("GamePlay")),
            (Texts{{"GamePlay/LevelName", "Level 6"}}));
  EXPECT_TRUE(ui_.ui().VisibleTexts(*ui_.Get("Popup")).empty());
}

}  // namespace ui_tap_test
}  // namespace engine
