// The invisible rows through which a menu describes itself to the accessibility walk, and
// their "press" actions, including copies that outlive what they were made for.
#include "popup_fixture.h"

#include "toolkit/access_node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vexo::testing {
namespace {

using Path = std::vector<int32_t>;

// 0 "Plain", 1 separator, 2 "Sub" (submenu "one", "two"), 3 disabled "Off".
std::vector<MenuItem> rowsMenu() {
  // The separator at item 1 gets no description row, so child 1 is item 2 "Sub" and child 2 is
  // item 3 "Off"; the tests below index children with that shift.
  return {plainRow("Plain", "plain"), separatorRow(), submenuRow("Sub", {plainRow("one"), plainRow("two")}),
          disabledRow("Off")};
}

// Reads the row's access info and hands back the invoke of the first action named "press". A row
// without one, such as the disabled "Off", yields an empty std::function, and calling that throws
// std::bad_function_call.
std::function<void()> pressOf(const Widget& row) {
  const AccessInfo info = row.access();
  for (const AccessAction& action : info.actions) {
    if (action.name == "press") return action.invoke;
  }
  return {};
}

// Each test starts with rowsMenu shown through the Root at the default anchor; `menu` does not own
// the popup, the Root does.
class MenuRowsTest : public PopupTest {
 protected:
  Popup* menu = nullptr;
  void SetUp() override { menu = showMenu(rowsMenu()); }
};

TEST_F(MenuRowsTest, EveryRowButTheSeparatorsGetsAnInvisibleDescription) {
  ASSERT_EQ(menu->children.size(), 3u);
  struct Expected {
    const char* name;
    int32_t role;
    bool expandable;
    size_t actions;
    int32_t row;
  };
  // The last field is the item index passed to rowRect, not the child index: "Sub" is child 1 but
  // item 2.
  const Expected expected[] = {
      {"Plain", kRoleMenuItem, false, 1, 0},
      {"Sub", kRoleSubmenuItem, true, 1, 2},
      {"Off", kRoleMenuItem, false, 0, 3},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    const Widget& row = *menu->children[i];
    const AccessInfo info = row.access();
    EXPECT_EQ(row.id, expected[i].name);
    EXPECT_EQ(info.name, expected[i].name);
    EXPECT_EQ(info.role, expected[i].role);
    EXPECT_EQ(info.expandable, expected[i].expandable);
    EXPECT_FALSE(info.expanded);
    ASSERT_EQ(info.actions.size(), expected[i].actions);
    if (!info.actions.empty()) {
      EXPECT_EQ(info.actions[0].name, "press");
    }
    // A disabled item's row is still visible and enabled; the disabled state shows only in its
    // missing press action. No row takes focus.
    EXPECT_TRUE(row.visible && row.enabled && !row.focusable);
    EXPECT_EQ(row.parent, menu);
    // The rows are the menu's direct children, so their rects are in the menu's space and compare
    // directly with rowRect at level 0.
    const Rect r = menu->rowRect(0, expected[i].row);
    EXPECT_FLOAT_EQ(row.rect.x, r.x);
    EXPECT_FLOAT_EQ(row.rect.y, r.y);
    EXPECT_FLOAT_EQ(row.rect.w, r.w);
    EXPECT_FLOAT_EQ(row.rect.h, r.h);
  }
}

TEST_F(MenuRowsTest, AnOpenSubmenusRowsNestUnderTheirRowRelativeToIt) {
  menu->openLevel(0, 2);
  ASSERT_EQ(menu->children.size(), 3u);
  // The open state is reported on child 1, the "Sub" row, and its nested rows are rebuilt as that
  // row's children.
  const Widget& sub = *menu->children[1];
  EXPECT_TRUE(sub.access().expanded);
  ASSERT_EQ(sub.children.size(), 2u);
  for (int32_t i = 0; i < 2; ++i) {
    const Rect r = menu->rowRect(1, i);
    const Widget& nested = *sub.children[static_cast<size_t>(i)];
    // Nested rects are relative to their parent row: the panel-1 rect minus the "Sub" row's
    // origin. globalRect adds that origin back and lands on rowRect(1, i).
    EXPECT_FLOAT_EQ(nested.rect.x, r.x - sub.rect.x);
    EXPECT_FLOAT_EQ(nested.rect.y, r.y - sub.rect.y);
    const Rect global = nested.globalRect();
    EXPECT_FLOAT_EQ(global.x, r.x);
    EXPECT_FLOAT_EQ(global.y, r.y);
  }
}

TEST_F(MenuRowsTest, TheAccessibilityWalkListsTheRowsAfterTheContent) {
  menu->openLevel(0, 2);
  std::vector<std::string> seen;
  root->visitAccess([&](int32_t depth, const Widget&, const AccessInfo& info) {
    seen.push_back(std::to_string(depth) + " " + info.name);
  });
  // The walk is depth first, so "one" and "two" at depth 2 come before "Off". The separator never
  // appears.
  const std::vector<std::string> expected = {"0 ",    "0 Menu", "1 Plain", "1 Sub",
                                             "2 one", "2 two",  "1 Off"};
  EXPECT_EQ(seen, expected);
}

TEST_F(MenuRowsTest, PressOnAPlainRowRunsItsCommandAndCloses) {
  pressOf(*menu->children[0])();
  // The command carries the item's id "plain", not its label "Plain".
  EXPECT_EQ(commands, std::vector<std::string>{"plain"});
  EXPECT_EQ(open(), nullptr);
}

TEST_F(MenuRowsTest, PressOnASubmenuRowOpensItOrClosesWhatLiesBelowIt) {
  // With nothing open, pressing a submenu row opens it, and openPath holds the item index 2.
  pressOf(*menu->children[1])();
  EXPECT_EQ(menu->openPath, Path{2});
  EXPECT_EQ(open(), menu);

  // Showing the sample menu replaces the first popup and destroys it, so `menu` is not touched
  // after this line.
  Popup* deep = showMenu(sampleMenu());
  deep->openLevel(0, 2);
  deep->openLevel(1, 1);
  // The path names Recent (2) and then More (1 within Recent).
  ASSERT_EQ(deep->openPath, (Path{2, 1}));
  pressOf(*deep->children[1])();  // "Recent", whose submenu is open
  EXPECT_EQ(deep->openPath, Path{2});
  EXPECT_TRUE(commands.empty());
}

// The copy is taken while the popup lives; Escape with no open level closes the whole popup before
// the copy is called.
TEST_F(MenuRowsTest, APressCopyOutlivingItsPopupDoesNothing) {
  const std::function<void()> press = pressOf(*menu->children[0]);
  key(kHostKeyEscape);
  ASSERT_EQ(open(), nullptr);
  press();
  EXPECT_TRUE(commands.empty());
}

// Escape here closes only the open submenu, so the popup survives and only the copy's own level is
// gone.
TEST_F(MenuRowsTest, APressCopyForALevelThatClosedDoesNothing) {
  menu->openLevel(0, 2);
  const std::function<void()> press = pressOf(*menu->children[1]->children[0]);
  key(kHostKeyEscape);
  ASSERT_TRUE(menu->openPath.empty());
  press();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(open(), menu);
}

// Row a0 and row b0 share depth 1 and index 0, so the copy must tell A's panel from B's panel.
TEST_F(PopupTest, APressCopyForAnotherSubmenuAtTheSameDepthDoesNothing) {
  Popup* menu = showMenu({submenuRow("A", {plainRow("a0")}), submenuRow("B", {plainRow("b0")})});
  menu->openLevel(0, 0);
  const std::function<void()> press = pressOf(*menu->children[0]->children[0]);
  menu->openLevel(0, 1);
  press();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(open(), menu);
}

// Both copies are taken before the items change. Afterwards neither runs a command, and neither
// opens a submenu on a row that is now a separator.
TEST_F(MenuRowsTest, APressCopyForARowThatChangedDoesNothing) {
  const std::function<void()> plain = pressOf(*menu->children[0]);
  const std::function<void()> sub = pressOf(*menu->children[1]);
  menu->items[0].enabled = false;
  menu->items[2].separator = true;
  plain();
  sub();
  // With one item left, the copy made for item 2 points past the end of its level.
  menu->items.resize(1);
  sub();  // past the end of its level now
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(menu->openPath.empty());
  EXPECT_EQ(open(), menu);
}

// closeLevelsFrom(0) closes every open level. The rows are rebuilt, with the same count and no
// nested rows under "Sub".
TEST_F(MenuRowsTest, RowsAreRebuiltAfterEveryChangeOfTheOpenLevels) {
  menu->openLevel(0, 2);
  menu->closeLevelsFrom(0);
  ASSERT_EQ(menu->children.size(), 3u);
  EXPECT_TRUE(menu->children[1]->children.empty());
  EXPECT_FALSE(menu->children[1]->access().expanded);
}

}  // namespace
}  // namespace vexo::testing
