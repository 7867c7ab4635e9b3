/*
 * Checks buildFocusOrder, collectFocusable and Tab handling on a probe root. Focusable widgets are
 * grouped into rows by position and read left to right, row by row from the top. Later tab groups
 * come after earlier ones, and a focusable panel's children follow it as one block. Tab and
 * Shift+Tab walk that order, wrap at either end and ask each ancestor to scroll the new focus into
 * view.
 */
#include "toolkit/focus_order.h"

#include "root_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexo {
namespace {

using testing::addProbe;
using testing::keyEvent;
using testing::Probe;

class FocusOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::probeRoot();
  }

  // Adds a probe and makes it focusable, in tab group 0 unless a group is given.
  Probe* focusable(Widget& parent, const std::string& id, Rect r, int32_t tabGroup = 0) {
    Probe* p = addProbe(parent, id, r);
    p->focusable = true;
    p->tabGroup = tabGroup;
    return p;
  }

  // Gives the ids in the order buildFocusOrder returns for the content widget, so tests compare
  // plain strings.
  std::vector<std::string> order() {
    std::vector<std::string> ids;
    for (Widget* w : buildFocusOrder(*root->content).order) ids.push_back(w->id);
    return ids;
  }

  // backwards is passed as keyEvent's last argument, which these tests use for Shift+Tab.
  void tab(bool backwards = false) { root->handleEvent(keyEvent(kEventKeyDown, kHostKeyTab, 0, backwards)); }

  std::unique_ptr<Root> root;
};

TEST_F(FocusOrder, ReadsRowsLeftToRightWhateverTheChildOrder) {
  focusable(*root->content, "below", {10, 140, 50, 20});
  focusable(*root->content, "right", {200, 100, 50, 20});
  focusable(*root->content, "left", {10, 100, 50, 20});
  // "left" and "right" share top 100 and read left to right, even though both were added after
  // "below".
  EXPECT_EQ(order(), (std::vector<std::string>{"left", "right", "below"}));
}

struct RowCase {
  const char* name;
  float firstHeight;
  float secondTop;
  float secondHeight;
  bool sameRow;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// The first block always sits at top 100; the second lies to the left of it, so it reads
// first exactly when the two share a row.
const RowCase kRowCases[] = {
    {"TenBelowWithinHalfTheHeight", 20, 110, 20, true},
    {"ElevenBelowCentreBeyondTheRow", 20, 111, 20, false},
    {"ElevenBelowButCentreInside", 20, 111, 16, true},
    {"EightUnitsAlwaysJoin", 10, 108, 40, true},
    {"TallRow24Below", 100, 124, 200, true},
    {"TallRow25BelowCentreTooLow", 100, 125, 200, false},
    {"TallRowCentreWithinItsReach", 100, 150, 20, true},
    {"TallRowReachEndsAt120", 200, 190, 80, false},
};

class FocusRows : public FocusOrder, public ::testing::WithParamInterface<RowCase> {};

// In ElevenBelowCentreBeyondTheRow the second's centre, 111 + 10 = 121, falls below the first's
// bottom at 120, while at height 16 the centre is 119 and stays inside. In TallRowReachEndsAt120
// the centre 190 + 40 = 230 lies within the first's 100 to 300, yet the two do not join.
TEST_P(FocusRows, SecondBlockSharesTheRowOrNot) {
  const RowCase& c = GetParam();
  focusable(*root->content, "first", {400, 100, 50, c.firstHeight});
  focusable(*root->content, "second", {10, c.secondTop, 50, c.secondHeight});
  const std::vector<std::string> expected =
      c.sameRow ? std::vector<std::string>{"second", "first"} : std::vector<std::string>{"first", "second"};
  EXPECT_EQ(order(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FocusRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusOrder, LaterTabGroupsComeAfterEvenWhenHigher) {
  focusable(*root->content, "low", {10, 300, 50, 20});
  focusable(*root->content, "top", {10, 10, 50, 20}, 1);
  focusable(*root->content, "lowRight", {300, 300, 50, 20});
  // "top" is in tab group 1, so it reads last even though it sits highest.
  EXPECT_EQ(order(), (std::vector<std::string>{"low", "lowRight", "top"}));
}

TEST_F(FocusOrder, AFocusablePanelLeadsItsChildrenAsOneBlock) {
  focusable(*root->content, "after", {10, 120, 50, 20});
  Probe* panel = focusable(*root->content, "panel", {100, 100, 300, 200});
  // inner2 is added before inner1 yet follows it, because the two share a row.
  focusable(*panel, "inner2", {150, 10, 50, 20});
  focusable(*panel, "inner1", {10, 10, 50, 20});
  focusable(*panel, "inner3", {10, 100, 50, 20});
  // The panel's block sits at its own rectangle: in the same row as "after", to its right.
  EXPECT_EQ(order(), (std::vector<std::string>{"after", "panel", "inner1", "inner2", "inner3"}));
}

TEST_F(FocusOrder, HiddenOrDisabledPanelsTakeTheirWholeSubtreeOut) {
  Probe* hidden = addProbe(*root->content, "hidden", {0, 0, 300, 300});
  focusable(*hidden, "a", {10, 10, 50, 20});
  Probe* disabled = addProbe(*root->content, "disabled", {0, 300, 300, 300});
  focusable(*disabled, "b", {10, 10, 50, 20});
  focusable(*root->content, "c", {500, 500, 50, 20});
  // Setting the fields directly hides one panel and disables the other, and their focusable
  // children drop out with them.
  hidden->visible = false;
  disabled->enabled = false;
  EXPECT_EQ(order(), std::vector<std::string>{"c"});
  std::vector<Widget*> collected;
  // collectFocusable applies the same filter as the order.
  collectFocusable(*root->content, collected);
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0]->id, "c");
}

TEST_F(FocusOrder, TabAndShiftTabWrapAroundAndStartAtTheEnds) {
  Probe* a = focusable(*root->content, "a", {10, 10, 50, 20});
  focusable(*root->content, "b", {100, 10, 50, 20});
  Probe* c = focusable(*root->content, "c", {200, 10, 50, 20});
  tab(true);
  EXPECT_EQ(root->focused, c);  // Shift+Tab with nothing focused: the last
  tab();
  EXPECT_EQ(root->focused, a);  // wraps
  // With the focus cleared, Tab starts again at the first widget.
  root->setFocus(nullptr);
  tab();
  EXPECT_EQ(root->focused, a);
  tab(true);
  EXPECT_EQ(root->focused, c);
}

TEST_F(FocusOrder, TabAfterTheFocusedWidgetWasHiddenStartsAtTheFirst) {
  Probe* a = focusable(*root->content, "a", {10, 10, 50, 20});
  focusable(*root->content, "b", {100, 10, 50, 20});
  Probe* c = focusable(*root->content, "c", {200, 10, 50, 20});
  root->setFocus(c);
  c->setVisible(false);
  // With the focused "c" hidden, Shift+Tab lands on "a", not on "b" as a step back from "c" would.
  tab(true);
  EXPECT_EQ(root->focused, a);
}

TEST_F(FocusOrder, TabWithoutFocusableWidgetsClearsTheFocus) {
  Probe* plain = addProbe(*root->content, "plain", {10, 10, 50, 20});
  root->setFocus(plain);
  // With no focusable widget, Tab clears the focus instead of keeping "plain".
  tab();
  EXPECT_EQ(root->focused, nullptr);
}

TEST_F(FocusOrder, TheNewlyFocusedWidgetIsScrolledIntoViewByEachAncestor) {
  Probe* list = addProbe(*root->content, "list", {100, 100, 200, 300});
  Probe* rows = addProbe(*list, "rows", {0, 20, 200, 1000});
  focusable(*rows, "row", {0, 500, 200, 30});
  tab();
  // Each ancestor scrolls to the row's rectangle in its own coordinates: 500 in rows, 500 + 20 =
  // 520 in list and 520 + 100 = 620 in content.
  ASSERT_EQ(rows->scrolledTo.size(), 1u);
  EXPECT_FLOAT_EQ(rows->scrolledTo[0].y, 500);
  ASSERT_EQ(list->scrolledTo.size(), 1u);
  EXPECT_FLOAT_EQ(list->scrolledTo[0].y, 520);
  ASSERT_EQ(static_cast<Probe&>(*root->content).scrolledTo.size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<Probe&>(*root->content).scrolledTo[0].y, 620);
}

}  // namespace
}  // namespace vexo
