// The recycling scroll list: views only for entries in sight, reused from the pool as they
// scroll out, reload back at the start, jumps to a fraction of the viewport, and drag and
// fling with the pointer in game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/scene/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/handler_registry.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace engine {

/// Rows of 275 reference pixels (the level list's size), one template.
class UiRows : public Component, public ScrollListDataSource {
  ZEN_COMPONENT(UiRows)
 public:
  int count = 33;
  Handle<GameObject> rowTemplate;
  std::vector<int> asked;       // entries whose view was requested, in order
  std::set<const void*> views;  // distinct view objects handed out
  int clicks = 0;
  void OnClickRow() { ++clicks; }

  int GetNumberOfCells(ScrollList&) override { return count; }
  float GetCellViewSize(ScrollList&, int) override { return 275; }
  GameObject* GetCellView(ScrollList& list, int dataIndex, int) override {
    asked.push_back(dataIndex);
    GameObject* view = list.GetView(rowTemplate.Get());
    views.insert(view);
    view->name = "Row " + std::to_string(dataIndex);
    return view;
  }
};
ZEN_REGISTER(UiRows, Component) { RegisterHandler<UiRows>("OnClickRow", &UiRows::OnClickRow); }

namespace ui_scroll_list_test {

using test::UiScene;

// A 600 x 1000 viewport at (60, 100) on a 720 x 1280 screen; spacing 10, padding 20.
constexpr const char* kLayout = R"({"objects":[
  {"id":"rows","components":[{"type":"UiRows"}]},
  {"id":"canvas","components":[{"type":"Canvas"}],"children":[
    {"id":"template","name":"RowView","active":false,"components":[{"type":"UIRect"},
      {"type":"UIImage"}],"children":[
      {"id":"rowButton","components":[{"type":"UIRect","sizeDelta":[100,100]},{"type":"UIImage"},
        {"type":"UIButton","onClick":[{"target":"#rows","handler":"OnClickRow"}]}]}]},
    {"id":"list","components":[
      {"type":"UIRect","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
       "anchoredPosition":[60,100],"sizeDelta":[600,1000]},
      {"type":"UIImage"},
      {"type":"ScrollList","spacing":10,"paddingTop":20,"paddingBottom":20}]}]}]})";

constexpr float kStep = 275 + 10;
constexpr float kContent = 20 + 33 * 275 + 32 * 10 + 20;
constexpr float kMax = kContent - 1000;

class UIScrollList : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.Load(kLayout);
    rows_ = ui_.Get("rows")->GetComponent<UiRows>();
    rows_->rowTemplate = ui_.Get("RowView");
    list_ = ui_.Get("list")->GetComponent<ScrollList>();
    list_->SetDataSource(rows_);
    list_->ReloadData();
  }
  /// Views the list has made (active and pooled): its children.
  size_t ViewsMade() const { return list_->gameObject()->children().size(); }
  int ActiveCount() const {
    int n = 0;
    for (int i = 0; i < list_->numberOfCells(); ++i) n += list_->ActiveView(i) != nullptr;
    return n;
  }
  /// Screen bounds of the view of entry i.
  Rect ViewBounds(int i) {
    GameObject* v = list_->ActiveView(i);
    EXPECT_NE(v, nullptr) << "entry " << i << " has no view";
    return v ? v->GetComponent<UIRect>()->ScreenBounds() : Rect{};
  }

  UiScene ui_{720, 1280};
  UiRows* rows_ = nullptr;
  ScrollList* list_ = nullptr;
};

TEST_F(UIScrollList, ViewsOnlyForEntriesInSightReusedFromThePool) {
  // Entries start at 20, 305, 590, 875: four are in the 1000 px viewport.
  EXPECT_EQ(rows_->asked, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ViewsMade(), 4u);
  Rect first = ViewBounds(0);
  EXPECT_EQ(first, (Rect{60, 120, 600, 275}));
  EXPECT_EQ(ViewBounds(3), (Rect{60, 100 + 875, 600, 275}));

  int mostInSight = 0;
  for (float p = 0;; p = std::min(p + 37, kMax)) {
    list_->SetScrollPosition(p);
    mostInSight = std::max(mostInSight, ActiveCount());
    if (p == kMax) break;
  }
  EXPECT_EQ(ViewsMade(), static_cast<size_t>(mostInSight)) << "no view beyond the most in sight";
  EXPECT_LE(mostInSight, 5);
  EXPECT_EQ(rows_->views.size(), ViewsMade());
  EXPECT_EQ(rows_->asked.size(), 33u)
      << "every entry made ready once on the way down, by " << rows_->views.size() << " views";
  EXPECT_EQ(list_->ActiveView(0), nullptr);
  ASSERT_NE(list_->ActiveView(32), nullptr);
  EXPECT_EQ(list_->ActiveView(32)->name, "Row 32");
  EXPECT_EQ(ViewBounds(32).y + 275, 100 + 1000 - 20) << "the last entry ends above the padding";
}

TEST_F(UIScrollList, ReloadGoesBackToTheStart) {
  list_->SetScrollPosition(3000);
  rows_->asked.clear();
  list_->ReloadData();
  EXPECT_EQ(list_->scrollPosition(), 0);
  EXPECT_EQ(rows_->asked, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ViewBounds(0).y, 120);
  EXPECT_LE(ViewsMade(), 5u);
}

TEST_F(UIScrollList, JumpPutsTheEntryFractionAtTheViewportFraction) {
  struct Case {
    int index;
    float fraction;
    float position;
  } cases[] = {
      {13, 0.5f, 20 + 13 * kStep + 137.5f - 500},  // the level list's centred row
      {13, 0, 20 + 13 * kStep},
      {31, 1, 20 + 31 * kStep + 275 - 1000},  // the last row at the far end
      {0, 0.5f, 0},                           // clamped at the start
      {32, 0, kMax},                          // clamped at the end
  };
  for (const Case& c : cases) {
    list_->JumpToIndex(c.index, c.fraction, c.fraction);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), c.position) << c.index << " at " << c.fraction;
  }
  // On screen: row 13 centred in the viewport, row 31's bottom edge on the viewport's.
  list_->JumpToIndex(13, 0.5f, 0.5f);
  Rect r = ViewBounds(13);
  EXPECT_FLOAT_EQ(r.y + r.height / 2, 100 + 500);
  list_->JumpToIndex(31, 1, 1);
  r = ViewBounds(31);
  EXPECT_FLOAT_EQ(r.y + r.height, 100 + 1000);
}

TEST_F(UIScrollList, HorizontalListRunsLeftToRight) {
  list_->horizontal = true;
  list_->paddingLeft = 20;
  list_->ReloadData();
  // Entries of 275 across a 600 px wide viewport: entries 0 to 2 are in sight.
  EXPECT_EQ(ViewBounds(0), (Rect{80, 120, 275, 960}));
  EXPECT_EQ(ViewBounds(2).x, 60 + 20 + 2 * kStep);
  EXPECT_EQ(list_->ActiveView(3), nullptr);
  list_->JumpToIndex(13, 0.5f, 0.5f);
  Rect r = ViewBounds(13);
  EXPECT_FLOAT_EQ(r.x + r.width / 2, 60 + 300);
  Vec2 at{300, 600};
  ui_.Down(at);
  ui_.Hold(at + Vec2{-50, 0});
  ui_.Hold(at + Vec2{-50, 0});
  ui_.Up(at + Vec2{-50, 0});
  EXPECT_FLOAT_EQ(ViewBounds(13).x + 275 / 2.f, 60 + 300 - 50) << "moved left with the finger";
}

TEST_F(UIScrollList, DragFollowsTheFingerAndFlingSlowsDownInGameTime) {
  Vec2 at{200, 900};  // on a row, beside its button
  ui_.Down(at);
  for (int i = 1; i <= 10; ++i) ui_.Hold(at + Vec2{0, -20.f * i});
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 200);
  ui_.Up(at + Vec2{0, -220});
  float released = list_->scrollPosition();
  EXPECT_GT(released, 220) << "the release moves 20 more and the fling starts";
  float last = released, lastStep = 1e9f;
  int frames = 0;
  while (list_->velocity() > 0 && frames < 600) {
    ui_.Frame();
    float step = list_->scrollPosition() - last;
    EXPECT_GT(step, 0);
    EXPECT_LT(step, lastStep) << "the fling slows down";
    last = list_->scrollPosition();
    lastStep = step;
    ++frames;
  }
  EXPECT_LT(frames, 600) << "the fling stops";
  EXPECT_GT(last, released + 200);
  EXPECT_EQ(rows_->clicks, 0);
}

TEST_F(UIScrollList, HeldStillBeforeReleaseDoesNotFlingAndTheEndsClamp) {
  Vec2 at{200, 900};
  ui_.Down(at);
  ui_.Hold(at + Vec2{0, -100});
  ui_.Hold(at + Vec2{0, -100});
  ui_.Up(at + Vec2{0, -100});
  ui_.Frame();
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 100);
  EXPECT_EQ(list_->velocity(), 0);
  // Dragging down at the start stays at the start; a fast fling at the end stops there.
  list_->SetScrollPosition(0);
  ui_.Down(at);
  ui_.Hold(at + Vec2{0, 300});
  ui_.Up(at + Vec2{0, 300});
  EXPECT_EQ(list_->scrollPosition(), 0);
  list_->SetScrollPosition(kMax - 50);
  ui_.Down({200, 1000});
  ui_.Hold({200, 700});
  ui_.Up({200, 400});
  for (int i = 0; i < 120; ++i) ui_.Frame();
  EXPECT_FLOAT_EQ(list_->scrollPosition(), kMax);
  EXPECT_EQ(list_->velocity(), 0);
}

TEST_F(UIScrollList, AButtonInAViewClicksWhenNotDragged) {
  Vec2 button = ui_.ui().ElementOf(*list_->ActiveView(1)->FindChild("rowButton"))->ScreenCentre();
  ui_.Click(button);
  EXPECT_EQ(rows_->clicks, 1);
  ui_.Down(button);
  ui_.Hold(button + Vec2{0, -40});
  ui_.Up(button + Vec2{0, -40});
  EXPECT_EQ(rows_->clicks, 1) << "a drag that starts on a button scrolls instead";
  EXPECT_GE(list_->scrollPosition(), 40);
}

}  // namespace ui_scroll_list_test
}  // namespace engine
