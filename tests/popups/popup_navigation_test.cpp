// Popup navigation through the Root: the hover highlight and its 200 ms timer, clicks,
// menu and list keys, closing, and callbacks that open or close popups themselves.
#include "popup_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo::testing {
namespace {

using Path = std::vector<int32_t>;

// The sample menu's rows by index.
constexpr int32_t kOpen = 0;
// The separator and disabled rows are kept to check that hover and keys skip them.
constexpr int32_t kSeparator = 1;
constexpr int32_t kRecent = 2;
constexpr int32_t kDisabled = 3;
constexpr int32_t kQuit = 4;
// An index inside Recent's submenu, used at level 1, unlike the level-0 indices above.
constexpr int32_t kMore = 1;  // in Recent

class NavigationTest : public PopupTest {
 protected:
  Popup* menu = nullptr;
  void SetUp() override { menu = showMenu(sampleMenu()); }
  // Hovers Recent and lets the full 200 ms pass, then asserts that the submenu opened.
  void openRecentByHover() {
    moveToRow(0, kRecent);
    elapse(200);
    ASSERT_EQ(menu->openPath, Path{kRecent});
  }
};

TEST_F(NavigationTest, HoveringARowWithASubmenuOpensItAfterTwoHundredMilliseconds) {
  moveToRow(0, kRecent);
  EXPECT_EQ(menu->hoverPath, Path{kRecent});
  // Ticks the popup directly with millisecond steps: 199.9 falls short, and 0.1 more reaches 200.
  menu->tick(199.9);
  EXPECT_TRUE(menu->openPath.empty());
  EXPECT_EQ(menu->panels.size(), 1u);
  menu->tick(0.1);
  EXPECT_EQ(menu->openPath, Path{kRecent});
  // Opening appends -1 for the new level, where nothing is hovered yet. A negative timer means
  // nothing is pending.
  EXPECT_EQ(menu->hoverPath, (Path{kRecent, -1}));
  EXPECT_EQ(menu->panels.size(), 2u);
  EXPECT_LT(menu->hoverTimer, 0.0);
}

TEST_F(NavigationTest, MovingOnToAPlainRowClosesTheSubmenuAfterTheDelay) {
  openRecentByHover();
  moveToRow(0, kOpen);
  // Only the hover moves at once; closing Recent waits for the same 200 ms delay.
  EXPECT_EQ(menu->hoverPath[0], kOpen);
  elapse(199);
  EXPECT_EQ(menu->openPath, Path{kRecent});
  elapse(1);
  EXPECT_TRUE(menu->openPath.empty());
  EXPECT_EQ(menu->panels.size(), 1u);
}

TEST_F(NavigationTest, LeavingEveryPanelKeepsAPendingAction) {
  moveToRow(0, kRecent);
  // A move outside every panel leaves the hover and the pending opening in place.
  moveTo({600, 500});
  EXPECT_EQ(menu->hoverPath, Path{kRecent});
  elapse(200);
  EXPECT_EQ(menu->openPath, Path{kRecent});
}

TEST_F(NavigationTest, HoveringASeparatorOrADisabledRowClearsTheHoverAndClosesTheSubmenuLater) {
  for (int32_t rowIndex : {kSeparator, kDisabled}) {
    SCOPED_TRACE(rowIndex);
    // Each pass reopens Recent, because the previous pass ended with it closed.
    openRecentByHover();
    moveToRow(0, rowIndex);
    EXPECT_EQ(menu->hoverPath[0], -1);
    elapse(199);
    EXPECT_EQ(menu->openPath, Path{kRecent});
    elapse(1);
    EXPECT_TRUE(menu->openPath.empty());
  }
}

TEST_F(NavigationTest, ADisabledRowLeavesAPendingOpeningAloneWhenNothingIsOpenBelow) {
  moveToRow(0, kRecent);
  // The disabled row clears the hover but does not cancel the opening still pending for Recent.
  moveToRow(0, kDisabled);
  elapse(200);
  EXPECT_EQ(menu->openPath, Path{kRecent});
}

TEST_F(NavigationTest, HoveringTheRowWhoseSubmenuIsOpenStopsThePendingClose) {
  openRecentByHover();
  moveToRow(0, kOpen);
  moveToRow(0, kRecent);
  // 500 ms is well past the delay, which shows that the close was cancelled rather than postponed.
  elapse(500);
  EXPECT_EQ(menu->openPath, Path{kRecent});
}

TEST_F(NavigationTest, ReleasingOnARowWhoseSubmenuIsOpenClosesOnlyWhatLiesDeeper) {
  openRecentByHover();
  clickRow(1, kMore);
  ASSERT_EQ(menu->openPath, (Path{kRecent, kMore}));
  // The pointer first moves into the third panel, under More's submenu, before going back to click
  // Recent.
  moveToRow(2, 0);
  clickRow(0, kRecent);
  EXPECT_EQ(menu->openPath, Path{kRecent});
  // The hover returns to Recent, and the level below it is left with nothing hovered.
  EXPECT_EQ(menu->hoverPath, (Path{kRecent, -1}));
  EXPECT_EQ(open(), menu);
}

TEST_F(NavigationTest, APressInsideDoesNothingAndTheReleaseActivates) {
  const Point at = rowCentre(0, kOpen);
  press(at);
  EXPECT_EQ(open(), menu);
  EXPECT_TRUE(commands.empty());
  release(at);
  EXPECT_EQ(commands, std::vector<std::string>{"Open"});
  EXPECT_EQ(open(), nullptr);
  // The press and the release are both consumed by the popup; the content underneath gets neither.
  EXPECT_TRUE(content->pointers.empty());
}

TEST_F(NavigationTest, AReleaseOutsideEveryPanelOrOnADisabledRowDoesNothing) {
  // A release outside, with no press before it, does not close the popup.
  release({600, 500});
  clickRow(0, kDisabled);
  clickRow(0, kSeparator);
  EXPECT_EQ(open(), menu);
  EXPECT_TRUE(commands.empty());
}

TEST_F(NavigationTest, APressOutsideClosesThePopupAndGoesNowhereElse) {
  press({600, 500});
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(content->pointers.empty());
  // Only the press was swallowed. The following release reaches the content, so it sees exactly
  // one pointer event.
  release({600, 500});  // the next release is the content's again
  EXPECT_EQ(content->pointers.size(), 1u);
}

TEST_F(NavigationTest, DownAndUpSkipSeparatorsAndDisabledRowsWithoutWrapping) {
  // From no hover, Down lands on Open, skips the separator to Recent, skips Disabled to Quit, and
  // then stays on Quit.
  const int32_t downs[] = {kOpen, kRecent, kQuit, kQuit};
  for (int32_t expected : downs) {
    key(kHostKeyDown);
    EXPECT_EQ(menu->hoverPath[0], expected);
  }
  const int32_t ups[] = {kRecent, kOpen, kOpen};
  for (int32_t expected : ups) {
    key(kHostKeyUp);
    EXPECT_EQ(menu->hoverPath[0], expected);
  }
}

TEST_F(NavigationTest, UpWithNothingHoveredHoversTheLastSelectableRow) {
  key(kHostKeyUp);
  EXPECT_EQ(menu->hoverPath[0], kQuit);
}

TEST_F(PopupTest, KeysChangeNothingInAMenuWithoutSelectableRows) {
  // Every key finds nothing to hover, and Enter with no hovered row does not close a menu.
  Popup* menu = showMenu({separatorRow(), disabledRow("off")});
  key(kHostKeyDown);
  key(kHostKeyUp);
  key(kHostKeyEnter);
  EXPECT_EQ(menu->hoverPath, Path{-1});
  EXPECT_EQ(open(), menu);
}

TEST_F(NavigationTest, EnterOnASubmenuRowOpensItWithItsFirstRowHovered) {
  key(kHostKeyDown);
  key(kHostKeyDown);
  // Two Downs hover Recent. Enter opens it with its first row hovered, ready for further keys.
  key(kHostKeyEnter);
  EXPECT_EQ(menu->openPath, Path{kRecent});
  EXPECT_EQ(menu->hoverPath, (Path{kRecent, 0}));
  key(kHostKeyDown);
  // Space acts like Enter and opens More with "x" hovered; the next Enter runs "x" and closes the
  // popup.
  key(kHostKeySpace);
  EXPECT_EQ(menu->openPath, (Path{kRecent, kMore}));
  EXPECT_EQ(menu->hoverPath, (Path{kRecent, kMore, 0}));
  key(kHostKeyEnter);
  EXPECT_EQ(commands, std::vector<std::string>{"x"});
  EXPECT_EQ(open(), nullptr);
}

TEST_F(NavigationTest, RightOpensOnlyASubmenuAndLeftClosesOnlyTheDeepestLevel) {
  key(kHostKeyDown);
  key(kHostKeyRight);  // on "Open": nothing
  EXPECT_TRUE(menu->openPath.empty());
  EXPECT_EQ(open(), menu);
  // Left is consumed at the top level even though there is no level to close.
  key(kHostKeyLeft);  // top level: handled, nothing changes
  EXPECT_EQ(menu->hoverPath, Path{kOpen});
  key(kHostKeyDown);
  key(kHostKeyRight);
  EXPECT_EQ(menu->hoverPath, (Path{kRecent, 0}));
  key(kHostKeyDown);
  key(kHostKeyRight);
  EXPECT_EQ(menu->openPath, (Path{kRecent, kMore}));
  key(kHostKeyLeft);
  EXPECT_EQ(menu->openPath, Path{kRecent});
  // Left closes More's level and leaves the hover on More, the row that opened it.
  EXPECT_EQ(menu->hoverPath, (Path{kRecent, kMore}));
  EXPECT_TRUE(commands.empty());
}

TEST_F(NavigationTest, EscapeClosesOneLevelAtATimeThenThePopup) {
  openRecentByHover();
  clickRow(1, kMore);
  ASSERT_EQ(menu->openPath.size(), 2u);
  // Each Escape closes the deepest level first, and only the last one closes the popup.
  key(kHostKeyEscape);
  EXPECT_EQ(menu->openPath, Path{kRecent});
  key(kHostKeyEscape);
  EXPECT_TRUE(menu->openPath.empty());
  EXPECT_EQ(open(), menu);
  key(kHostKeyEscape);
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(commands.empty());
}

TEST_F(NavigationTest, AnyKeyCancelsAPendingOpening) {
  moveToRow(0, kRecent);
  // Both a typed character and an unhandled key such as F1 cancel the 200 ms opening.
  typeCharacter('a');
  elapse(300);
  EXPECT_TRUE(menu->openPath.empty());
  moveToRow(0, kOpen);
  moveToRow(0, kRecent);
  key(kHostKeyF1);
  elapse(300);
  EXPECT_TRUE(menu->openPath.empty());
}

TEST_F(NavigationTest, KeysOutsideTheTableAreNotHandled) {
  for (int32_t code : {kKeyNone, kKeyTab, kKeyPageUp, kKeyPageDown, kKeyBackspace, kKeyCharacter}) {
    SCOPED_TRACE(code);
    // Calls onKey directly with toolkit key codes; false means the key was not handled.
    EXPECT_FALSE(menu->onKey({code, 'a'}));
  }
  // In a menu, Left and Right are reported handled even with nothing hovered.
  EXPECT_TRUE(menu->onKey({kKeyLeft}));
  EXPECT_TRUE(menu->onKey({kKeyRight}));
}

TEST_F(PopupTest, ListKeysClampAtBothEndsAndEnterSelects) {
  Popup* list = showList({"zero", "one", "two", "three"}, 0);
  // Lists do not handle Left and Right.
  EXPECT_FALSE(list->onKey({kKeyLeft}));
  EXPECT_FALSE(list->onKey({kKeyRight}));
  // The list opens with choice 0 hovered. Up stays on 0, and five Downs stop at 3, the last
  // choice.
  key(kHostKeyUp);
  EXPECT_EQ(list->hoverPath, Path{0});
  for (int i = 0; i < 5; ++i) key(kHostKeyDown);
  EXPECT_EQ(list->hoverPath, Path{3});
  key(kHostKeyEnter);
  EXPECT_EQ(selections, std::vector<int32_t>{3});
  EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupTest, EnterInAListWithoutAHoveredRowClosesItWithoutASelection) {
  // A current choice of -1 leaves nothing hovered.
  showList({"zero", "one"}, -1);
  key(kHostKeyEnter);
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(selections.empty());
}

TEST_F(PopupTest, EnterInAListSelectsTheCurrentChoiceAtOnce) {
  showList({"zero", "one", "two", "three"}, 2);
  key(kHostKeyEnter);
  EXPECT_EQ(selections, std::vector<int32_t>{2});
  EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupTest, AListFollowsThePointerAndSelectsOnRelease) {
  Popup* list = showList({"zero", "one", "two"}, 0);
  moveToRow(0, 1);
  EXPECT_EQ(list->hoverPath, Path{1});
  // A list hovers at once and never starts the hover timer.
  EXPECT_LT(list->hoverTimer, 0.0);
  clickRow(0, 2);
  EXPECT_EQ(selections, std::vector<int32_t>{2});
  EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupTest, EscapeClosesAList) {
  showList({"zero"}, 0);
  key(kHostKeyEscape);
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(selections.empty());
}

TEST_F(PopupTest, AReplacedPopupIsDestroyedWithoutItsCallback) {
  Popup* first = showMenu(sampleMenu());
  // The weak pointer expires when the popup is destroyed, so the test sees the first popup's end
  // without touching it.
  const std::weak_ptr<const bool> firstAlive = first->lifetime();
  Popup* second = showList({"a", "b"}, 1);
  EXPECT_TRUE(firstAlive.expired());
  EXPECT_EQ(open(), second);
  EXPECT_TRUE(commands.empty());
}

TEST_F(PopupTest, ACallbackMayPutUpTheNextPopup) {
  Popup* next = nullptr;
  auto menu = std::make_unique<Popup>(sampleMenu(), [&](const std::string& id) {
    commands.push_back(id);
    // Shown from inside the menu's own callback; after the activation, the new list must be the
    // Root's popup.
    auto list = std::make_unique<Popup>(std::vector<std::string>{"a", "b"}, 0, nullptr);
    next = list.get();
    root->showPopup(std::move(list), {100, 100, 50, 20});
  });
  root->showPopup(std::move(menu), {10, 10, 50, 20});
  clickRow(0, kQuit);
  EXPECT_EQ(commands, std::vector<std::string>{"Quit"});
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(open(), next);
  // The list's anchor is at y 100 with height 20, so the popup's top is 120, just below it.
  EXPECT_FLOAT_EQ(root->popupRect.y, 120);
}

TEST_F(PopupTest, ACallbackMayCloseItsOwnPopup) {
  auto list = std::make_unique<Popup>(std::vector<std::string>{"a", "b"}, 1, [&](int32_t index) {
    selections.push_back(index);
    // The second closePopup finds nothing open and must do nothing.
    root->closePopup();
    root->closePopup();
  });
  root->showPopup(std::move(list), {10, 10, 50, 20});
  key(kHostKeyEnter);
  EXPECT_EQ(selections, std::vector<int32_t>{1});
  EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupTest, APopupThatIsNotTheRootsOwnClosesNothing) {
  Popup* shown = showList({"a", "b"}, 0);
  Popup stray(sampleMenu(), [this](const std::string& id) { commands.push_back(id); });
  // The stray popup knows the Root but was never shown by it.
  stray.root = root.get();
  stray.activate(stray.items[0]);
  // Escape is consumed, yet the Root's own popup stays open.
  EXPECT_TRUE(stray.onKey({kKeyEscape}));
  EXPECT_EQ(commands, std::vector<std::string>{"Open"});
  EXPECT_EQ(open(), shown);
}

TEST(PopupWithoutRoot, RunsItsCallbackAndStaysOpen) {
  std::vector<int32_t> picked;
  Popup list(std::vector<std::string>{"a", "b"}, 0, [&](int32_t i) { picked.push_back(i); });
  // Index 1 runs the callback with 1. Index 5 names no row and runs nothing.
  list.selectIndex(1);
  list.selectIndex(5);  // names no row: no callback
  // Activating one of its own rows reports that row's index, 0. A like-labelled item that is not
  // one of its rows is ignored.
  list.activate(list.items[0]);
  MenuItem elsewhere = plainRow("b");
  list.activate(elsewhere);  // not one of its rows: nothing at all
  EXPECT_EQ(picked, (std::vector<int32_t>{1, 0}));
}

}  // namespace
}  // namespace vexo::testing
