// The level list in the whole game: the looks of the 96 cells for a stored frontier, where
// each way of opening it scrolls to, the recycling of its views, and the cells, the back
// button and the drag through the real pointer path.
#include "ui/list_level.h"

#include <gtest/gtest.h>

#include <set>

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/ui/ui_system.h"
#include "tests/support/game_run.h"
#include "ui/level_row_cell_view.h"
#include "ui/ui_controller.h"

namespace list_level_test {

using testing_support::GameRun;

/// The stored progress of a run that starts on the main menu.
GameRun& StartOnMenu(GameRun& run, int frontier, bool winAll, int currentLevel) {
  // At this size one reference pixel equals one screen pixel, which lets the tests compare layout
  // values with screen bounds directly. The assignment to prefs replaces everything stored before,
  // so a test that needs further keys must add them after this call.
  run.width = 720;
  run.height = 1280;
  run.prefs = {{"FirstOpenKey", 0},
               {"LastLevelKey", frontier},
               {"WinAllKey", winAll ? 1 : 0},
               {"CurrentLevelKey", currentLevel}};
  return run;
}

// Both helpers dereference the running game's controller, so call them only after Run has
// succeeded.
ListLevel& List() { return *UIController::instance->listLevel; }
engine::ScrollList& Scroller() { return *List().scroller; }

engine::Rect Bounds(const engine::GameObject* o) {
  auto& ui = engine::UISystem::Of(*engine::Scene::Current());
  // A null object, or one without a UI element, gives an empty rectangle instead of a crash, so a
  // missing view shows up as a failed position check.
  std::optional<engine::UIElement> e = o ? ui.ElementOf(*o) : std::nullopt;
  return e ? e->ScreenBounds() : engine::Rect{};
}

/// The cell of `level`, scrolled into view.
LevelCellView* Cell(int level) {
  if (!List().ScrollLevelIntoView(level)) return nullptr;
  // Rows hold three cells and both indices start at 0: level 5 is in row (5 - 1) / 3 = 1 at
  // position (5 - 1) % 3 = 1. Row views are recycled, so the returned cell stands for this level
  // only until the list scrolls again.
  engine::GameObject* row = Scroller().ActiveView((level - 1) / 3);
  auto* view = row ? row->GetComponent<LevelRowCellView>() : nullptr;
  return view ? view->rowCellViews[(level - 1) % 3].Get() : nullptr;
}

struct Looks {
  int passed = 0, locked = 0;
  std::vector<int> inProgress;
};

/// Counts the looks of all 96 cells and checks that each cell is consistent in itself.
Looks CountLooks() {
  Looks looks;
  // Each cell is read completely before the next is fetched, because fetching may scroll the list
  // and hand the same view to another row.
  for (int level = 1; level <= 96; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    LevelCellView* cell = Cell(level);
    if (!cell) {
      // A non-fatal failure, so the remaining cells are still counted and the totals show how far
      // off the list is.
      ADD_FAILURE() << "no cell";
      continue;
    }
    std::string name = "Level " + std::to_string(level);
    EXPECT_EQ(cell->ID, level);
    EXPECT_EQ(cell->levelText->text, name);
    EXPECT_EQ(cell->container->name, name);
    const std::string& bg = cell->bgImage->sprite;
    bool marker = cell->levelProcessing->activeSelf();
    bool enabled = cell->button->interactable;
    // The background sprite picks the look, and the button and marker must agree with it: passed
    // cells can be pressed and have no marker, locked ones have neither, and the cell in progress
    // has both. Any other sprite fails in the last branch.
    if (bg == cell->spritePass) {
      ++looks.passed;
      EXPECT_TRUE(enabled && !marker);
    } else if (bg == cell->spriteNotPass) {
      ++looks.locked;
      EXPECT_TRUE(!enabled && !marker);
    } else {
      EXPECT_EQ(bg, cell->SpriteProcessing);
      looks.inProgress.push_back(level);
      EXPECT_TRUE(enabled && marker);
    }
  }
  return looks;
}

/// Where the row's view sits in the list's view.
enum class Place { Top, Centre, End };

// The fatal check for a missing view leaves only this helper; the calling test carries on with its
// next line.
void ExpectRowAt(int row, Place place) {
  engine::GameObject* view = Scroller().ActiveView(row);
  ASSERT_NE(view, nullptr) << "row " << row << " is not on screen";
  // View names count cells from 0 while levels count from 1: row 13 is named "Cell 39 to 41" and
  // shows levels 40 to 42.
  EXPECT_EQ(view->name, "Cell " + std::to_string(row * 3) + " to " + std::to_string(row * 3 + 2));
  engine::Rect r = Bounds(view), list = Bounds(Scroller().gameObject());
  float padding = Scroller().paddingTop;  // reference pixels = screen pixels at 720 x 1280
  switch (place) {
    case Place::Top:
      EXPECT_NEAR(r.y, list.y + padding, 0.5f);
      break;
    case Place::Centre:
      EXPECT_NEAR(r.y + r.height / 2, list.y + list.height / 2, 0.5f);
      break;
    case Place::End:
      // The last row of levels ends at the list's lower edge, which leaves the footer entry after
      // it out of view.
      EXPECT_NEAR(r.y + r.height, list.y + list.height, 0.5f);
      break;
  }
}

// Rows are counted from 0, and passed, locked and inProgress together must account for all 96
// cells.
struct FrontierCase {
  int frontier;
  bool winAll;
  int passed, locked;
  std::vector<int> inProgress;
  int row;
  Place place;
};

class ListLevelFrontier : public ::testing::TestWithParam<FrontierCase> {};

// The position has to be checked before the looks are counted, because CountLooks scrolls through
// the whole list.
TEST_P(ListLevelFrontier, MainMenuOpeningShowsTheLooksAndJumpsToTheFrontiersRow) {
  const FrontierCase& c = GetParam();
  GameRun run;
  ASSERT_TRUE(StartOnMenu(run, c.frontier, c.winAll, 1).Run(0.2));
  List().OnOpen(false, true);
  EXPECT_TRUE(List().container->activeInHierarchy());
  EXPECT_EQ(UIController::instance->currentState, UIController::State::None);
  ExpectRowAt(c.row, c.place);

  Looks looks = CountLooks();
  EXPECT_EQ(looks.passed, c.passed);
  EXPECT_EQ(looks.locked, c.locked);
  EXPECT_EQ(looks.inProgress, c.inProgress);
}

// Level 40 is in row (40 - 1) / 3 = 13 and gets centred. Level 90 is in row 29, yet the list rests
// at its end, so the case names row 31 as the one to measure. The win-all flag changes nothing at
// frontier 40; at 96 it turns the last cell from in progress to passed.
INSTANTIATE_TEST_SUITE_P(Frontiers, ListLevelFrontier,
                         ::testing::Values(FrontierCase{1, false, 0, 95, {1}, 0, Place::Top},
                                           FrontierCase{40, false, 39, 56, {40}, 13, Place::Centre},
                                           FrontierCase{40, true, 39, 56, {40}, 13, Place::Centre},
                                           FrontierCase{90, false, 89, 6, {90}, 31, Place::End},
                                           FrontierCase{96, false, 95, 0, {96}, 31, Place::End},
                                           FrontierCase{96, true, 96, 0, {}, 31, Place::End}));

struct OpenCase {
  bool scrollToFirst;
  int currentLevelID;
  int row;
  Place place;
};

class ListLevelReturn : public ::testing::TestWithParam<OpenCase> {};

// Coming back from a level the list centres the current level's row, not the frontier's:
// after winning level 12 the current level is 13 (row 4), after losing it 12 (row 3).
TEST_P(ListLevelReturn, OpensAtTheCurrentLevelsRowOrAtTheFirstRow) {
  const OpenCase& c = GetParam();
  GameRun run;
  // Frontier 60 is in row 19, which no case expects, so a list that wrongly jumped to the frontier
  // would fail every one of them.
  ASSERT_TRUE(StartOnMenu(run, 60, false, 1).Run(0.2));
  GameController::instance->currentLevelID = c.currentLevelID;
  List().OnOpen(c.scrollToFirst, false);
  ExpectRowAt(c.row, c.place);
}

// Level 85, in row 28, is the last one here to be centred; 88 and 90 share row 29 and leave the
// list at its end. In the final case scrollToFirst wins over level 50, whose own row would be 16.
INSTANTIATE_TEST_SUITE_P(
    Callers, ListLevelReturn,
    ::testing::Values(OpenCase{false, 13, 4, Place::Centre}, OpenCase{false, 12, 3, Place::Centre},
                      OpenCase{false, 85, 28, Place::Centre}, OpenCase{false, 88, 31, Place::End},
                      OpenCase{false, 90, 31, Place::End}, OpenCase{true, 50, 0, Place::Top}));

TEST(ListLevel, ScrollingThroughAllEntriesReusesAFewViews) {
  GameRun run;
  ASSERT_TRUE(StartOnMenu(run, 10, false, 1).Run(0.2));
  List().OnOpen(true, false);
  engine::ScrollList& list = Scroller();
  // 96 levels at three per row make 32 rows, with the footer as entry 32.
  ASSERT_EQ(list.numberOfCells(), 33);

  std::set<const engine::GameObject*> rows, footers;
  // Steps of 40 pixels are much smaller than a 275-pixel entry, so no entry is skipped. The bound
  // runs one step past the maximum so that the last position reaches the end, where the footer
  // must be active for the checks after the loop.
  for (float at = 0; at <= list.maxScrollPosition() + 40; at += 40) {
    list.SetScrollPosition(at);
    for (int i = 0; i < list.numberOfCells(); ++i)
      if (const engine::GameObject* v = list.ActiveView(i)) {
        (i < 32 ? rows : footers).insert(v);
        std::string name =
            i < 32 ? "Cell " + std::to_string(i * 3) + " to " + std::to_string(i * 3 + 2)
                   : ListLevel::FooterName;
        EXPECT_EQ(v->name, name);
      }
  }
  // A 1110-pixel view shows parts of at most 6 rows of 275 pixels.
  EXPECT_LE(rows.size(), 6u);
  EXPECT_EQ(footers.size(), 1u);
  // Pointers in the sets show which views were reused; the child count also shows that no further
  // views were created and left in the list.
  EXPECT_EQ(list.gameObject()->children().size(), rows.size() + footers.size());

  engine::GameObject* footer = list.ActiveView(32);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->name, ListLevel::FooterName);
  EXPECT_EQ(footer->GetComponent<LevelRowCellView>(), nullptr);
  EXPECT_FLOAT_EQ(list.EntryStart(32) - list.EntryStart(31), 275);
  EXPECT_NEAR(Bounds(footer).height, 275, 0.5f);
}

TEST(ListLevel, TappingAnOffScreenCellScrollsToItAndPlaysItsLevel) {
  GameRun run;
  StartOnMenu(run, 40, false, 3);
  run.input = {R"({"t":0.3,"tap":"MainMenu/SelectLevel"})",
               R"({"t":1.5,"tap":"ListLevel/Level 5"})", R"({"t":1.6,"snapshot":"after"})"};
  // Stops between the two taps, at 1.4 s, so the open list can be checked before the second tap at
  // 1.5 s. The target row has no view at that moment, which means the tap has to scroll to it
  // first.
  ASSERT_TRUE(run.Run(1.4));
  ASSERT_TRUE(List().container->activeInHierarchy());
  ASSERT_EQ(Scroller().ActiveView(1), nullptr);  // row 13 is centred, row 1 far away
  run.RunMore(0.5);

  EXPECT_DOUBLE_EQ(run.TimeOfLog("Click3"), 1.5);
  EXPECT_DOUBLE_EQ(run.TimeOf("clip", "sellecLevel"), 1.5);
  EXPECT_EQ(GameController::instance->loadedLevelNumber, 5);
  EXPECT_EQ(GameController::instance->currentLevelID, 5);
  for (auto& r : run.trace())
    if (r.value("snapshot", "") == "after") {
      EXPECT_EQ(r["state"], "Play");
      EXPECT_EQ(r["screens"], nlohmann::json::array({"GamePlay"}));
      EXPECT_EQ(r["prefs"]["CurrentLevelKey"], 3);  // choosing a level stores nothing
    }
}

// With frontier 40, level 41 is the first locked cell and shares row 13 with it, so it is already
// on screen when the list opens.
TEST(ListLevel, ALockedCellIgnoresTheTap) {
  GameRun run;
  StartOnMenu(run, 40, false, 40);
  run.input = {R"({"t":0.5,"tap":"ListLevel/Level 41"})"};
  ASSERT_TRUE(run.Run(0.2));
  List().OnOpen(false, true);
  run.RunMore(0.5);
  // This entry shows that the tap found the cell and was refused; without it the other checks
  // would also hold for a tap that hit nothing.
  EXPECT_TRUE(run.HasLog("Tap ListLevel/Level 41: is not interactable"));
  EXPECT_FALSE(run.HasLog("Click40"));
  EXPECT_TRUE(List().container->activeInHierarchy());
  EXPECT_EQ(GameController::instance->loadedLevelNumber, 0);
}

TEST(ListLevel, BackButtonReturnsToTheMainMenuWithItsMusic) {
  GameRun run;
  StartOnMenu(run, 40, false, 40);
  run.input = {R"({"t":0.5,"tap":"ListLevel/Back"})"};
  ASSERT_TRUE(run.Run(0.2));
  List().OnOpen(false, true);
  run.RunMore(1.0);
  EXPECT_FALSE(List().container->activeInHierarchy());
  bool menuMusic = false;
  for (auto& r : run.trace())
    menuMusic |=
        r.value("t", 0.0) > 0.5 && r.value("music", "") == "play" && r.value("list", "") == "menu";
  EXPECT_TRUE(menuMusic);
  ASSERT_TRUE(UIController::instance->menuObj);
  EXPECT_TRUE(UIController::instance->menuObj->activeInHierarchy());
}

// The finger moves up from y = 900 to 600, which scrolls the list forward by those 300 pixels; the
// check allows one pixel less and sets no upper limit. The sound is checked at 0.7 s, shortly
// after the release at 0.65 s, while it is still playing.
TEST(ListLevel, DraggingScrollsTheListAndTurnsThePage) {
  GameRun run;
  StartOnMenu(run, 1, false, 1);
  run.input = {R"({"t":0.5,"pointer":"down","x":360,"y":900})",
               R"({"t":0.55,"pointer":"move","x":360,"y":800})",
               R"({"t":0.6,"pointer":"move","x":360,"y":600})",
               R"({"t":0.65,"pointer":"up","x":360,"y":600})"};
  ASSERT_TRUE(run.Run(0.2));
  List().OnOpen(true, false);
  run.RunMore(0.5);
  EXPECT_GE(Scroller().scrollPosition(), 299);
  EXPECT_TRUE(SoundManager::instance->nextPageLevelAudioSource->isPlaying());
  EXPECT_EQ(GameController::instance->loadedLevelNumber, 0);  // a drag is no cell press
}

}  // namespace list_level_test
