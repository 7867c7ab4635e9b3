// Popup geometry: placement next to the anchor, submenu panels beside their row, level
// heights, finding rows, the list form and the accessibility description of the popup.
#include "popup_fixture.h"

#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexo::testing {
namespace {

// Each field is compared with its own EXPECT_FLOAT_EQ, so a failure names the field that differs
// and the remaining fields are still checked.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.w, expected.w);
  EXPECT_FLOAT_EQ(actual.h, expected.h);
}

// Builds `count` plain rows labelled "r0", "r1", …; the labels are short enough that measured text
// never sets the width, and a count of 0 gives an empty list.
std::vector<MenuItem> shortRows(int count) {
  std::vector<MenuItem> rows;
  for (int i = 0; i < count; ++i) rows.push_back(plainRow("r" + std::to_string(i)));
  return rows;
}

// One placement: the anchor in root coordinates, the popup's minWidth, how many 26-high rows it
// holds, and the rectangle expected in root->popupRect.
struct PlacementCase {
  const char* name;
  Rect anchor;
  float minWidth;
  int rows;
  Rect expected;
};

// The fixture's Root is 900 x 660; short rows measure well under 60.
const PlacementCase kPlacements[] = {
    {"Below", {10, 10, 50, 20}, 60, 1, {10, 30, 80, 26}},
    {"AnchorWidthWins", {10, 10, 200, 20}, 0, 1, {10, 30, 200, 26}},
    {"FitsExactlyAtRightEdge", {820, 10, 20, 20}, 80, 1, {820, 30, 80, 26}},
    {"PushedLeft", {850, 100, 20, 20}, 120, 3, {780, 120, 120, 78}},
    {"WiderThanRootAtZero", {300, 100, 20, 20}, 1000, 1, {0, 120, 1000, 26}},
    {"AboveNearBottom", {10, 600, 50, 20}, 0, 3, {10, 522, 80, 78}},
    {"TopWhenNoRoomAbove", {10, 400, 50, 20}, 0, 20, {10, 0, 80, 520}},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public PopupTest, public ::testing::WithParamInterface<PlacementCase> {};

// Worked cases. PushedLeft: 850 + 120 = 970 passes 900, so x = 900 - 120 = 780, and y = 100 + 20 =
// 120. AboveNearBottom: 620 + 78 = 698 passes 660, so the popup goes above at 600 - 78 = 522.
// TopWhenNoRoomAbove: 520 high fits neither below nor above 400, so y = 0. In every case the width
// is the largest of minWidth, the anchor's width and 80.
TEST_P(PlacementTest, PlacesTheTopLevelNextToTheAnchor) {
  const PlacementCase& c = GetParam();
  auto menu = std::make_unique<Popup>(shortRows(c.rows), nullptr);
  menu->minWidth = c.minWidth;
  Popup* shown = menu.get();
  // showPopup takes ownership, so the raw pointer is saved before the move.
  root->showPopup(std::move(menu), c.anchor);

  expectRect(root->popupRect, c.expected);
  expectRect(shown->rect, {0, 0, c.expected.w, c.expected.h});
  // bounds is the root's 900 x 660 area seen from the popup's own origin, which is why it is
  // offset by the negated popup position.
  expectRect(shown->bounds, {-c.expected.x, -c.expected.y, 900, 660});
  expectRect(shown->panelRect(0), {0, 0, c.expected.w, c.expected.h});
  EXPECT_EQ(shown->root, root.get());
  EXPECT_EQ(shown->theme, root->theme.get());
}

INSTANTIATE_TEST_SUITE_P(Popup, PlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

struct SubmenuCase {
  const char* name;
  Rect bounds;
  int submenuRows;
  Rect expected;
};

// A 120 wide top level whose row 2 (top 52) opens a submenu of short rows, 100 wide
// without a theme.
const SubmenuCase kSubmenus[] = {
    {"RightOverlappingByThree", {-10, -10, 900, 660}, 2, {117, 52, 100, 52}},
    {"FlippedLeft", {-700, -10, 800, 660}, 2, {-97, 52, 100, 52}},
    {"ClampedToTheRightEdge", {-50, -10, 200, 660}, 2, {50, 52, 100, 52}},
    {"ClampedToTheLeftEdge", {-10, -10, 90, 660}, 2, {-10, 52, 100, 52}},
    {"MovedUpToFit", {-10, -10, 900, 150}, 5, {117, 10, 100, 130}},
    {"NeverAboveTheTop", {-10, -10, 900, 100}, 5, {117, -10, 100, 130}},
};

void PrintTo(const SubmenuCase& c, std::ostream* os) { *os << c.name; }

class SubmenuPlacementTest : public ::testing::TestWithParam<SubmenuCase> {};

// Worked numbers, with row 2's top at 2 * 26 = 52. The panel first tries 120 - 3 = 117,
// overlapping the top level by three. FlippedLeft: the right edge is -700 + 800 = 100, and 117 +
// 100 passes it, so the panel flips to 3 - 100 = -97. ClampedToTheRightEdge: both sides fail, so
// it ends at the right edge, 150 - 100 = 50. ClampedToTheLeftEdge: 80 - 100 = -20 would start
// before -10, so it starts at -10. MovedUpToFit: 52 + 130 passes bottom 140, so y = 140 - 130 =
// 10.
TEST_P(SubmenuPlacementTest, PlacesTheSubmenuBesideItsRow) {
  const SubmenuCase& c = GetParam();
  std::vector<MenuItem> rows = shortRows(4);
  rows[2].submenu = shortRows(c.submenuRows);
  Popup menu(std::move(rows), nullptr);
  // Four rows give a level height of 104. The rect and bounds are both set before openLevel, which
  // places the submenu from them.
  menu.setRect({0, 0, 120, menu.levelHeight(0)});
  menu.setBounds(c.bounds);
  // Opens row 2's submenu, which adds panel 1.
  menu.openLevel(0, 2);

  ASSERT_EQ(menu.panels.size(), 2u);
  expectRect(menu.panelRect(1), c.expected);
  expectRect(menu.rowRect(1, 1), {c.expected.x, c.expected.y + 26, 100, 26});
}

INSTANTIATE_TEST_SUITE_P(Popup, SubmenuPlacementTest, ::testing::ValuesIn(kSubmenus),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows a, separator, b stack as 26 + 8 + 26 = 60. rowsHeight(0, n) sums the first n rows, so n = 2
// gives 34, and a count of 0 or below gives 0.
TEST(PopupGeometry, SeparatorsAreEightHighAndRowsTwentySix) {
  Popup menu({plainRow("a"), separatorRow(), plainRow("b")}, nullptr);
  menu.setRect({0, 0, 120, 60});
  EXPECT_FLOAT_EQ(menu.levelHeight(0), 60);
  EXPECT_FLOAT_EQ(menu.rowsHeight(0, 2), 34);
  EXPECT_FLOAT_EQ(menu.rowsHeight(0, 0), 0);
  EXPECT_FLOAT_EQ(menu.rowsHeight(0, -1), 0);
  expectRect(menu.rowRect(0, 1), {0, 26, 120, 8});
  expectRect(menu.rowRect(0, 2), {0, 34, 120, 26});
  // A row past the end, a negative row, a level that is not open, and panel 1 before any submenu
  // is open all give an empty rect.
  for (const Rect& nothing : {menu.rowRect(0, 3), menu.rowRect(0, -1), menu.rowRect(1, 0), menu.panelRect(1)}) {
    EXPECT_TRUE(nothing.empty());
  }
  EXPECT_FLOAT_EQ(Popup({}, nullptr).levelHeight(0), 0);
}

// The three rows cover [0,26), [26,34) and [34,60) in y and [0,120) in x, so the probes at x = 120
// or y = 60 fall outside.
TEST(PopupGeometry, FindsTheRowUnderAPointWithOpenEdgesRightAndBottom) {
  Popup menu({plainRow("a"), separatorRow(), plainRow("b")}, nullptr);
  menu.setRect({0, 0, 120, 60});
  struct Case {
    Point at;
    bool found;
    int32_t row;
  };
  const Case probes[] = {
      {{0, 0}, true, 0},      {{119.9f, 25.9f}, true, 0}, {{10, 26}, true, 1}, {{10, 33.9f}, true, 1},
      {{10, 34}, true, 2},    {{10, 59.9f}, true, 2},     {{120, 10}, false, 0}, {{-0.1f, 10}, false, 0},
      {{10, 60}, false, 0},   {{10, -0.1f}, false, 0},
  };
  for (const Case& probe : probes) {
    SCOPED_TRACE(::testing::Message() << probe.at.x << ", " << probe.at.y);
    // Sentinel values: on a miss, rowAt must leave both outputs unwritten.
    size_t level = 7;
    int32_t row = 42;
    ASSERT_EQ(menu.rowAt(probe.at, level, row), probe.found);
    EXPECT_EQ(menu.contains(probe.at), probe.found);
    if (probe.found) {
      EXPECT_EQ(level, 0u);
      EXPECT_EQ(row, probe.row);
    } else {
      EXPECT_EQ(level, 7u);  // left untouched
      EXPECT_EQ(row, 42);
    }
  }
}

// The submenu starts at 120 - 3 = 117, so x from 117 to 120 lies in both panels. At y = 30 the
// point is row 1 in both levels, since rows there are 26 high from y = 0.
TEST(PopupGeometry, TheDeeperPanelWinsWhereTheyOverlap) {
  std::vector<MenuItem> rows = shortRows(3);
  rows[0].submenu = shortRows(2);
  Popup menu(std::move(rows), nullptr);
  menu.setRect({0, 0, 120, 78});
  menu.openLevel(0, 0);
  size_t level = 0;
  int32_t row = -1;
  ASSERT_TRUE(menu.rowAt({118, 30}, level, row));  // 117 .. 120 belongs to both
  EXPECT_EQ(level, 1u);
  EXPECT_EQ(row, 1);
  // At x = 116 the point is left of panel 1, so level 0 answers.
  ASSERT_TRUE(menu.rowAt({116, 30}, level, row));
  EXPECT_EQ(level, 0u);
  EXPECT_EQ(row, 1);
}

TEST(PopupGeometry, WidthsComeFromTheRegularFaceAtSizeFifteen) {
  const std::unique_ptr<Theme> theme = programTheme();
  // The face is measured at size 15 with last argument 1.0. The ASSERT makes sure it measures
  // something, so the width sums below compare real text widths.
  const float alpha = regularFont().measure("Alpha", 15.0f, 1.0f);
  const float beta = regularFont().measure("Beta", 15.0f, 1.0f);
  ASSERT_GT(alpha, 0.0f);
  const std::vector<MenuItem> rows = {plainRow("Alpha"), separatorRow(), submenuRow("Beta", shortRows(1))};
  // A plain row adds 20 to its label and a submenu row adds 42; the separator adds nothing, so a
  // separator-only list is 0 wide.
  EXPECT_FLOAT_EQ(Popup::itemsWidth(rows, *theme), std::max(alpha + 20.0f, beta + 42.0f));
  EXPECT_FLOAT_EQ(Popup::itemsWidth({separatorRow()}, *theme), 0.0f);

  Popup menu(rows, nullptr);
  menu.minWidth = 500;
  // measureWidth yields minWidth when that exceeds the measured rows, and the measured width when
  // minWidth is 0.
  EXPECT_FLOAT_EQ(menu.measureWidth(*theme), 500);
  menu.minWidth = 0;
  EXPECT_FLOAT_EQ(menu.measureWidth(*theme), std::max(alpha + 20.0f, beta + 42.0f));
}

// Levels below the top are never narrower than 100; level 0 keeps the width of its rect.
TEST(PopupGeometry, DeeperLevelsAreAtLeastOneHundredWide) {
  const std::string longLabel = "A label long enough to be wider than a hundred units";
  std::vector<MenuItem> rows = {submenuRow("short", shortRows(1)),
                                submenuRow("long", {plainRow(longLabel)}),
                                submenuRow("wide", {plainRow("\xc3\xa4\xc3\xb6\xc3\xbc" "12345678")})};
  Popup menu(rows, nullptr);
  menu.setRect({0, 0, 120, 78});
  const std::unique_ptr<Theme> theme = programTheme();

  menu.openLevel(0, 0);
  EXPECT_FLOAT_EQ(menu.levelWidth(1), 100);
  // Opening another row at level 0 replaces level 1 with that row's submenu; 8 * 11 + 40 = 128 is
  // above the 100 floor.
  menu.openLevel(0, 2);
  // Without a theme: 8 per code point + 40; the three umlauts count once each.
  EXPECT_FLOAT_EQ(menu.levelWidth(1), 8 * 11 + 40);
  menu.openLevel(0, 1);
  // levelWidth is read after the theme is set, so it measures with the theme's face instead of 8
  // per code point.
  menu.theme = theme.get();
  EXPECT_FLOAT_EQ(menu.levelWidth(1), regularFont().measure(longLabel, 15.0f, 1.0f) + 20.0f);
  EXPECT_FLOAT_EQ(menu.levelWidth(0), 120);
}

// In the list form, the constructor marks the given index as checked and starts hoverPath there.
// Each item's id is its index as text, and access() reports the chosen label as the value.
TEST(PopupList, MarksAndHoversTheCurrentChoice) {
  Popup list(std::vector<std::string>{"zero", "one", "two", "three"}, 2, nullptr);
  EXPECT_EQ(list.id, "Auswahlliste");
  EXPECT_TRUE(list.listMode);
  EXPECT_TRUE(list.focusable);
  EXPECT_EQ(list.hoverPath, std::vector<int32_t>{2});
  ASSERT_EQ(list.items.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.items[i].id, std::to_string(i));
    EXPECT_EQ(list.items[i].checked, i == 2);
    EXPECT_TRUE(list.items[i].enabled);
  }
  const AccessInfo info = list.access();
  EXPECT_EQ(info.role, kRoleSelectionList);
  EXPECT_EQ(info.name, "Auswahlliste");
  EXPECT_EQ(info.value, "two");
  EXPECT_TRUE(list.children.empty());
}

// An index of 7 is kept in hoverPath as given, even though no item has it; nothing is checked and
// the value is empty.
TEST(PopupList, AnIndexOutsideTheChoicesChecksNothing) {
  Popup list(std::vector<std::string>{"zero", "one"}, 7, nullptr);
  EXPECT_EQ(list.hoverPath, std::vector<int32_t>{7});
  EXPECT_FALSE(list.items[0].checked || list.items[1].checked);
  EXPECT_EQ(list.access().value, "");
}

TEST(PopupMenu, DescribesItselfAsAMenu) {
  Popup menu(sampleMenu(), nullptr);
  EXPECT_EQ(menu.id, "Menu");
  EXPECT_FALSE(menu.listMode);
  EXPECT_EQ(menu.selected, -1);
  EXPECT_EQ(menu.hoverPath, std::vector<int32_t>{-1});
  // The check is written as a negation, so a bounds width of infinity or NaN also passes.
  EXPECT_FALSE(menu.bounds.w < 100000.0f);
  const AccessInfo info = menu.access();
  EXPECT_EQ(info.role, kRoleMenu);
  EXPECT_EQ(info.name, "Menu");
}

// An empty menu shows as an 80-wide rect of height 0, so a press at its top edge is outside it.
// The press closes the menu, and content records no pointer from it.
TEST_F(PopupTest, AnEmptyMenuClosesAtTheNextPress) {
  showMenu({});
  expectRect(root->popupRect, {10, 30, 80, 0});
  press({20, 30});
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(content->pointers.empty());
}

TEST_F(PopupTest, HoverChangesRepaintTheWholeAreaAlsoForAPanelOutsideThePopup) {
  showMenu(sampleMenu());
  // Hovering row 2 and letting 200 pass opens its submenu as panel 1.
  moveToRow(0, 2);
  elapse(200);
  ASSERT_EQ(open()->panels.size(), 2u);
  // Panel 1 begins at w - 3, past w - 4, so it lies beyond the popup's own rect.
  ASSERT_GT(open()->panelRect(1).x, open()->rect.w - 4);  // beside the popup's own rectangle
  // Painting clears the dirty state, so the dirty bounds read below come only from the next hover.
  paintFrame(*root, 1.0f);
  ASSERT_FALSE(root->needsPaint());

  moveToRow(1, 0);
  EXPECT_EQ(open()->hoverPath[1], 0);
  const Rect dirty = root->dirtyBounds;
  // The dirty area must cover the root's whole 900 x 660, which includes the panel lying outside
  // the popup.
  EXPECT_TRUE(dirty.x <= 0 && dirty.y <= 0 && dirty.x + dirty.w >= 900 && dirty.y + dirty.h >= 660);
}

}  // namespace
}  // namespace vexo::testing
