// Pointer delivery through the frame's pointer state: button clicks bound in layout data,
// presses that do not count, drags that take over from a press, and binding errors at load.
#include <gtest/gtest.h>

#include "engine/scene/type_registry.h"
#include "engine/ui/handler_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_pointer_events.h"
#include "render_test_support.h"
#include "ui_test_support.h"

namespace engine {

/// Counts the handlers that layouts bind to.
class UiCounter : public Component {
  // Play, Locked and Inner all bind to OnClickPlay, so a click that gets through on any of them
  // shows up in the same count. The cell has its own count, which keeps the drag test apart from
  // those buttons.
  ZEN_COMPONENT(UiCounter)
 public:
  int clicks = 0, cellClicks = 0, downs = 0, ups = 0, begins = 0, drags = 0, ends = 0;
  void OnClickPlay() { ++clicks; }
  void OnClickCell() { ++cellClicks; }
  void OnDown() { ++downs; }
  void OnUp() { ++ups; }
  void OnBeginDrag() { ++begins; }
  void OnDragStep() { ++drags; }
  void OnEndDrag() { ++ends; }
  void Reset() { clicks = cellClicks = downs = ups = begins = drags = ends = 0; }
};
// These strings are the handler names that the layouts use. A name changed on one side only makes
// the layout fail to load with an "unknown handler" error.
ZEN_REGISTER(UiCounter, Component) {
  RegisterHandler<UiCounter>("OnClickPlay", &UiCounter::OnClickPlay);
  RegisterHandler<UiCounter>("OnClickCell", &UiCounter::OnClickCell);
  RegisterHandler<UiCounter>("OnDown", &UiCounter::OnDown);
  RegisterHandler<UiCounter>("OnUp", &UiCounter::OnUp);
  RegisterHandler<UiCounter>("OnBeginDrag", &UiCounter::OnBeginDrag);
  RegisterHandler<UiCounter>("OnDragStep", &UiCounter::OnDragStep);
  RegisterHandler<UiCounter>("OnEndDrag", &UiCounter::OnEndDrag);
}

namespace ui_pointer_test {

using test::UiScene;

// 720 x 1280, no scaler. Buttons are 200 x 100; the drag area is the lower half.
constexpr const char* kLayout = R"({"objects":[
  {"id":"counter","components":[{"type":"UiCounter"}]},
  {"id":"canvas","components":[{"type":"Canvas"}],"children":[
    {"id":"Screen","components":[{"type":"UIRect","anchorMin":[0,0],"anchorMax":[1,1],
      "sizeDelta":[0,0]}],"children":[
      {"id":"Play","components":[
        {"type":"UIRect","anchoredPosition":[0,-400],"sizeDelta":[200,100]},{"type":"UIImage"},
        {"type":"UIButton","onClick":[{"target":"#counter","handler":"OnClickPlay"}]},
        {"type":"UIPointerEvents","onDown":[{"target":"#counter","handler":"OnDown"}],
         "onUp":[{"target":"#counter","handler":"OnUp"}]}],
       "children":[{"id":"Label","components":[{"type":"UIRect","sizeDelta":[100,40]},
         {"type":"UIText","text":"Play"}]}]},
      {"id":"Locked","components":[
        {"type":"UIRect","anchoredPosition":[0,-250],"sizeDelta":[200,100]},{"type":"UIImage"},
        {"type":"UIButton","interactable":false,
         "onClick":[{"target":"#counter","handler":"OnClickPlay"}]}]},
      {"id":"Group","components":[{"type":"UIRect","anchoredPosition":[0,-100]},
        {"type":"CanvasGroup","interactable":false}],"children":[
        {"id":"Inner","components":[{"type":"UIRect","sizeDelta":[200,100]},{"type":"UIImage"},
          {"type":"UIButton","onClick":[{"target":"#counter","handler":"OnClickPlay"}]}]}]},
      {"id":"DragArea","components":[
        {"type":"UIRect","anchorMin":[0,0.5],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"UIImage"},
        {"type":"UIPointerEvents","onBeginDrag":[{"target":"#counter","handler":"OnBeginDrag"}],
         "onDrag":[{"target":"#counter","handler":"OnDragStep"}],
         "onEndDrag":[{"target":"#counter","handler":"OnEndDrag"}]}],
       "children":[{"id":"Cell","components":[
         {"type":"UIRect","sizeDelta":[200,100]},{"type":"UIImage"},
         {"type":"UIButton","onClick":[{"target":"#counter","handler":"OnClickCell"}]}]}]}]}]}]})";

// Each test gets a freshly loaded scene, so the counts start at zero. Within a test they add up
// unless Reset is called.
class UIPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.Load(kLayout);
    // The scene owns the component, so this pointer holds only as long as the "counter" object
    // does.
    counter_ = ui_.Get("counter")->GetComponent<UiCounter>();
  }
  UiScene ui_{720, 1280};
  UiCounter* counter_ = nullptr;
};

TEST_F(UIPointer, PressAndReleaseOnAButtonRunsItsBindingOnce) {
  // The label is centred on Play, so both names give the same point, (360, 240). Play carries a
  // UIPointerEvents as well as a UIButton, and one press has to serve both.
  ui_.Down(ui_.Centre("Label"));  // the label passes the press on to its button
  EXPECT_EQ(counter_->downs, 1);
  EXPECT_EQ(counter_->clicks, 0) << "a click needs the release";
  ui_.Up(ui_.Centre("Label"));
  EXPECT_EQ(counter_->ups, 1);
  EXPECT_EQ(counter_->clicks, 1);
  // Down and up in the same frame count as well.
  ui_.Frame({true, true, true, ui_.Centre("Play"), 1});
  // The count goes on from the first click, so 2 means that this frame added exactly one.
  EXPECT_EQ(counter_->clicks, 2);
}

TEST_F(UIPointer, PressesThatDoNotClick) {
  struct Case {
    const char* name;
    const char* press;
    // Added to the press point to get the release point. For Play, 200 px down goes from y = 240
    // to y = 440, well below the button's bottom edge at 290. An empty offset releases where the
    // press was, so there only the interactable flag can stop the click.
    Vec2 releaseOffset;
  } cases[] = {
      {"released off the button", "Play", {0, 200}},
      {"not interactable", "Locked", {}},
      {"group not interactable", "Inner", {}},
  };
  // "Locked" is switched off on the button itself, while "Inner" has a usable button under a
  // CanvasGroup that is not interactable. The counter is not reset between cases, so a click in
  // one case also fails those after it.
  for (const Case& c : cases) {
    Vec2 at = ui_.Centre(c.press);
    ui_.Down(at);
    ui_.Up(at + c.releaseOffset);
    EXPECT_EQ(counter_->clicks, 0) << c.name;
  }
  ui_.Down(ui_.Centre("Play"));
  // The release has to cope with a pressed object that became inactive after the press.
  ui_.Get("Play")->SetActive(false);  // closed between press and release
  ui_.Up(ui_.Centre("Screen"));
  EXPECT_EQ(counter_->clicks, 0);
}

// The cell has only a button and the drag handlers sit on its parent, so the press and the drag go
// to different objects.
TEST_F(UIPointer, DragGoesToTheDragReceiverAndCancelsTheClick) {
  struct Case {
    float step;  // pixels per frame, 4 frames
    // Four steps of 2 px end at 8 px, under the threshold, so the press stays a click. Steps of 8
    // px make 8 and then 16 px, so the drag begins at the second move and the click is lost.
    int begins, drags, cellClicks;
  } cases[] = {{2, 0, 0, 1}, {8, 1, 3, 0}};  // 8 px reaches the 10 px threshold at the 2nd move
  for (const Case& c : cases) {
    // The expected numbers are per case, so the counts of the previous case have to go.
    counter_->Reset();
    Vec2 at = ui_.Centre("Cell");
    ui_.Down(at);
    for (int i = 1; i <= 4; ++i) ui_.Hold(at + Vec2{0, -c.step * i});
    // The release is at most 32 px above the cell's centre, and the cell reaches 50 px up. It is
    // still over the button, so it is the drag that cancels the click and not leaving the button.
    ui_.Up(at + Vec2{0, -c.step * 4});
    EXPECT_EQ(counter_->begins, c.begins) << c.step;
    EXPECT_EQ(counter_->drags, c.drags) << c.step;
    // An end is expected exactly when there was a begin, so a plain click must not send one.
    EXPECT_EQ(counter_->ends, c.begins) << c.step;
    EXPECT_EQ(counter_->cellClicks, c.cellClicks) << c.step;
  }
}

TEST_F(UIPointer, PressOnNoElementReachesNothing) {
  test::ErrorLog errors;
  // "Screen" covers this point but has only a UIRect, with no image or text to take the pointer.
  // The press must pass without an error line.
  ui_.Click({10, 10});
  EXPECT_EQ(counter_->downs + counter_->clicks + counter_->begins, 0);
  EXPECT_TRUE(errors.lines.empty());
}

// "#plain" exists but has no components, which separates a handler missing on its target from a
// name that is registered nowhere and from a target that does not exist.
TEST(UIEventBinding, LoadErrorsNameTheFieldAndTheHandler) {
  struct Case {
    const char* binding;
    const char* expected;
  } cases[] = {
      {R"([{"target":"#counter","handler":"OnNothing"}])", "unknown handler OnNothing"},
      {R"([{"target":"#plain","handler":"OnClickPlay"}])",
       "object #plain has no handler OnClickPlay"},
      {R"([{"target":"#nope","handler":"OnClickPlay"}])", "dangling reference #nope"},
      {R"([{"handler":"OnClickPlay"}])", "expected {\"target\""},
      {R"("OnClickPlay")", "expected a list of bindings"},
  };
  for (const Case& c : cases) {
    UiScene ui(720, 1280);
    // The binding is pasted in as raw JSON, so each case must be a valid JSON value. Otherwise the
    // parser would throw before the loader could report its own error.
    std::string doc =
        std::string(R"({"objects":[{"id":"counter","components":[{"type":"UiCounter"}]},
      {"id":"plain"},{"id":"b","components":[{"type":"UIButton","onClick":)") +
        c.binding + "}]}]}";
    std::string error;
    auto roots =
        SceneLoader::Build(ui.scene, nlohmann::json::parse(doc), "layout.json", nullptr, &error);
    // One bad binding fails the whole load: no roots come back, and the message names both the
    // field and the cause.
    EXPECT_TRUE(roots.empty()) << c.binding;
    EXPECT_NE(error.find("field UIButton.onClick"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(UIEventBinding, InstantiateRemapsTargetsAndCodeListenersFollowTheirOwner) {
  UiScene ui(720, 1280);
  GameObject* root = ui.Load(R"({"objects":[{"id":"row","children":[
    {"id":"counter","components":[{"type":"UiCounter"}]},
    {"id":"b","components":[{"type":"UIButton",
      "onClick":[{"target":"#counter","handler":"OnClickPlay"}]}]}]}]})");
  GameObject* copy = ui.scene.Instantiate(root);
  auto* button = copy->FindChild("b")->GetComponent<UIButton>();
  int calls = 0;
  GameObject* owner = ui.scene.CreateObject("owner");
  button->onClick.AddListener(owner, [&] { ++calls; });
  // Invoke runs the bindings from the layout and the listeners added in code alike, without any
  // pointer input.
  button->onClick.Invoke();
  EXPECT_EQ(copy->FindChild("counter")->GetComponent<UiCounter>()->clicks, 1);
  // The copy's button must point at the copy's own counter. A target still tied to the source
  // would count here instead.
  EXPECT_EQ(root->FindChild("counter")->GetComponent<UiCounter>()->clicks, 0);
  EXPECT_EQ(calls, 1);
  ui.scene.DestroyImmediate(owner);
  button->onClick.Invoke();
  EXPECT_EQ(calls, 1) << "the listener's owner is gone";
}

}  // namespace ui_pointer_test
}  // namespace engine
