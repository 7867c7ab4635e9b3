/*
 * Tests Widget against a real Root built around one Probe child. Damage is read from the root's
 * dirty rectangles and paint-source text, and focus and pointer state from its fields. Probe
 * overrides layout, tick, scrollIntoView and focusChanged so that call order shows up in one
 * shared log. The fixture sets the timing environment switch before the root exists and removes it
 * afterwards. It also clears the log and the damage left by construction, so that each test starts
 * from nothing.
 */
#include "toolkit/widget.h"

#include "toolkit/env_switch.h"
#include "toolkit/root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vexo {
namespace {

// Records what the tree does to it in one shared log.
class Probe : public Widget {
 public:
  Probe(std::string id, std::vector<std::string>* log) : Widget(std::move(id)), log_(log) {}
  ~Probe() override { note("destroyed"); }

  void layout() override {
    const Root* r = findRoot();
    // Logs the dirty-rect count at layout time; a count of 0 shows layout ran before the
    // invalidation.
    note("layout with " + std::to_string(r != nullptr ? r->dirtyRects.size() : 0) + " dirty");
  }
  void tick(double dtMs) override {
    note("tick");
    Widget::tick(dtMs);
  }
  void scrollIntoView(const Rect& r) override {
    // Each request is kept so tests can read the rect in this widget's own coordinates.
    scrolledTo.push_back(r);
    rect.y -= r.y;  // scrolls the content so that the rect's top is at this widget's top
  }
  void focusChanged(bool focused) override { note(focused ? "focus in" : "focus out"); }
  void paint(Canvas&, const Theme&) override {}
  AccessInfo access() const override { return {}; }

  std::vector<Rect> scrolledTo;

 private:
  void note(const std::string& what) {
    // A null log is allowed, as for the stranger probe that must log nothing.
    if (log_ != nullptr) log_->push_back(id + ": " + what);
  }
  std::vector<std::string>* log_;
};

// Damage is watched through the real Root: its dirty rectangles (grown by 2 units to whole
// units) and the paint-source text, which names the widget behind the largest invalidation.
class WidgetTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the root is built and reread through rereadEnvSwitchesForTesting.
    setTiming("1");
    auto top = std::make_unique<Probe>("content", &log);
    // Kept before ownership moves into the Root.
    content = top.get();
    root = std::make_unique<Root>(std::move(top), Size{900, 660}, std::make_unique<Theme>(), 1.0f, 1.0f);
    log.clear();
    clearDamage();
  }
  void TearDown() override {
    root.reset();
    setTiming(nullptr);
  }

  static void setTiming(const char* value) {
    // Passing "" to _putenv_s removes the variable, which restores the unset state in TearDown.
    _putenv_s("VEXO_GUI_TIMING", value != nullptr ? value : "");
    // Switches are reread here so the new value takes effect.
    rereadEnvSwitchesForTesting();
  }

  void clearDamage() {
    root->dirtyRects.clear();
    root->dirtyBounds = {};
    root->pendingPaintSource.clear();
    root->largestDamageArea = 0.0f;
  }

  static void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
  }

  Probe* addProbe(Widget* parent, const std::string& id, Rect r) {
    Probe* p = parent->add(std::make_unique<Probe>(id, &log));
    p->rect = r;
    return p;
  }

  std::vector<std::string> log;
  std::unique_ptr<Root> root;
  Probe* content = nullptr;
};

TEST_F(WidgetTree, SetRectWithTheSameRectInvalidatesWithoutLayout) {
  content->rect = {1, 2, 30, 40};
  clearDamage();
  content->setRect({1, 2, 30, 40});
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  // Rect {1, 2, 30, 40} grown by 2 on each side gives -1, 0, 34, 44.
  expectRect(root->dirtyRects[0], -1, 0, 34, 44);
}

TEST_F(WidgetTree, SetRectWithANewRectLaysOutOnceBeforeInvalidating) {
  content->setRect({0, 0, 30, 40});
  EXPECT_EQ(log, std::vector<std::string>{"content: layout with 0 dirty"});
  EXPECT_EQ(root->dirtyRects.size(), 1u);
}

TEST_F(WidgetTree, SetRectWithNaNAlwaysCountsAsAChange) {
  const float nan = std::nanf("");
  content->rect = {nan, 0, 1, 1};
  // NaN never equals itself, so an identical NaN rect still triggers one layout.
  content->setRect({nan, 0, 1, 1});
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(WidgetTree, InvalidationIsOffsetByEveryAncestorAndNamesTheSource) {
  content->rect = {0, 0, 900, 660};
  Probe* child = addProbe(content, "child", {10, 20, 100, 100});
  Probe* grandchild = addProbe(child, "grandchild", {5, 5, 7, 8});
  clearDamage();
  grandchild->invalidate({1, 2, 3, 4});
  // Invalidated rect (1, 2) plus grandchild (5, 5) plus child (10, 20) plus content (0, 0) gives
  // "at 16,27".
  EXPECT_EQ(root->pendingPaintSource, "vexo::(anonymous namespace)::Probe 3x4 at 16,27 'grandchild'");
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  // 16, 27, 3x4 grown by 2 gives 14, 25, 7, 8.
  expectRect(root->dirtyRects[0], 14, 25, 7, 8);
  const Rect global = grandchild->globalRect();
  EXPECT_FLOAT_EQ(global.x, 15);
  EXPECT_FLOAT_EQ(global.y, 25);
  EXPECT_FLOAT_EQ(global.w, 7);
  EXPECT_FLOAT_EQ(global.h, 8);
}

TEST_F(WidgetTree, AddAdoptsTheChildAndRepaintsTheParent) {
  content->rect = {0, 0, 50, 60};
  Probe* child = addProbe(content, "child", {});
  EXPECT_EQ(child->parent, content);
  // Only the top widget holds the root; children find it by walking up through their parents.
  EXPECT_EQ(child->root, nullptr);
  EXPECT_NE(root->pendingPaintSource.find("50x60 at 0,0 'content'"), std::string::npos);
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  // The parent's 50x60 at 0,0 grown by 2 gives -2, -2, 54, 64.
  expectRect(root->dirtyRects[0], -2, -2, 54, 64);
}

TEST_F(WidgetTree, WidgetsOutsideARootIgnoreInvalidationAndAreNotFocused) {
  Probe loose("loose", &log);
  // With no root above it, neither call adds damage.
  loose.setRect({0, 0, 10, 10});
  loose.repaint();
  EXPECT_TRUE(root->dirtyRects.empty());
  EXPECT_FALSE(loose.isFocused());
}

TEST_F(WidgetTree, IsFocusedAsksTheRootFoundAbove) {
  Probe* child = addProbe(content, "child", {});
  EXPECT_FALSE(child->isFocused());
  root->focused = child;
  EXPECT_TRUE(child->isFocused());
  EXPECT_FALSE(content->isFocused());
}

TEST_F(WidgetTree, HitTestExcludesTheRightAndBottomEdges) {
  content->rect = {100, 100, 20, 10};
  // hitTest takes local coordinates, so (0, 0) hits although the rect sits at 100, 100.
  EXPECT_TRUE(content->hitTest({0, 0}));
  EXPECT_TRUE(content->hitTest({19.9f, 9.9f}));
  // x equal to the width is outside; NaN fails every comparison and misses.
  EXPECT_FALSE(content->hitTest({20, 0}));
  EXPECT_FALSE(content->hitTest({0, 10}));
  EXPECT_FALSE(content->hitTest({-0.1f, 0}));
  EXPECT_FALSE(content->hitTest({std::nanf(""), 0}));
}

TEST_F(WidgetTree, RemovingTheFocusedSubtreeClearsFocusOnceAndForgetsPointers) {
  Probe* panel = addProbe(content, "panel", {});
  Probe* button = addProbe(panel, "button", {});
  Probe* other = addProbe(content, "other", {});
  root->focused = button;
  root->hovered = panel;
  root->capture = button;
  root->pointerWidget = other;
  root->dragTarget = button;
  log.clear();
  // Focus out reaches the focused button once; then the panel is destroyed before its child. The
  // pointer widget lies outside the subtree and is kept.
  content->removeChild(panel);
  EXPECT_EQ(root->focused, nullptr);
  EXPECT_EQ(root->hovered, nullptr);
  EXPECT_EQ(root->capture, nullptr);
  EXPECT_EQ(root->dragTarget, nullptr);
  EXPECT_EQ(root->pointerWidget, other);
  EXPECT_EQ(log, (std::vector<std::string>{"button: focus out", "panel: destroyed", "button: destroyed"}));
  ASSERT_EQ(content->children.size(), 1u);
  EXPECT_EQ(content->children[0].get(), other);
}

TEST_F(WidgetTree, RemovingAWidgetThatIsNotAChildDoesNothing) {
  Probe* child = addProbe(content, "child", {});
  Probe stranger("stranger", nullptr);
  root->focused = child;
  clearDamage();
  // Neither a non-child nor nullptr changes children, focus or damage.
  content->removeChild(&stranger);
  content->removeChild(nullptr);
  EXPECT_EQ(content->children.size(), 1u);
  EXPECT_EQ(root->focused, child);
  EXPECT_TRUE(root->dirtyRects.empty());
}

TEST_F(WidgetTree, DefaultTickReachesInvisibleChildren) {
  Probe* hidden = addProbe(content, "hidden", {});
  hidden->visible = false;
  addProbe(hidden, "inner", {});
  // Default tick visits every child whatever its visibility, parent before child.
  content->tick(16.0);
  EXPECT_EQ(log, (std::vector<std::string>{"content: tick", "hidden: tick", "inner: tick"}));
}

TEST_F(WidgetTree, FlagsRepaintOnlyWhenTheyChange) {
  // Setting flags to their current values adds no damage.
  content->setVisible(true);
  content->setEnabled(true);
  EXPECT_TRUE(root->dirtyRects.empty());
  content->setVisible(false);
  EXPECT_FALSE(root->dirtyRects.empty());
  clearDamage();
  content->setEnabled(false);
  EXPECT_FALSE(root->dirtyRects.empty());
  EXPECT_FALSE(content->visible);
  EXPECT_FALSE(content->enabled);
}

TEST_F(WidgetTree, EnsureVisibleAsksEveryAncestorWithTheRectInItsCoordinates) {
  content->rect = {0, 0, 900, 660};
  Probe* outer = addProbe(content, "outer", {10, 100, 200, 200});
  Probe* inner = addProbe(outer, "inner", {0, 50, 100, 100});
  Probe* item = addProbe(inner, "item", {3, 30, 20, 10});
  // The inner widget gets the item at (3, 30). Its scroll moves it from y 50 to 20, so the outer
  // widget sees the item at 20 + 30 = 50.
  item->ensureVisible();
  ASSERT_EQ(inner->scrolledTo.size(), 1u);
  EXPECT_FLOAT_EQ(inner->scrolledTo[0].x, 3);
  EXPECT_FLOAT_EQ(inner->scrolledTo[0].y, 30);
  // The inner scroll moved the item up by 30 before the outer ancestor was asked.
  ASSERT_EQ(outer->scrolledTo.size(), 1u);
  EXPECT_FLOAT_EQ(outer->scrolledTo[0].y, 50);
  EXPECT_FLOAT_EQ(outer->scrolledTo[0].w, 20);
  ASSERT_EQ(content->scrolledTo.size(), 1u);
}

TEST(WidgetLifetime, ChildrenAreDestroyedFirstChildFirst) {
  std::vector<std::string> log;
  {
    Probe top("top", &log);
    Probe* a = top.add(std::make_unique<Probe>("a", &log));
    top.add(std::make_unique<Probe>("b", &log));
    a->add(std::make_unique<Probe>("a1", &log));
  }
  // The parent's destructor body logs first; then children go in order, a's subtree before b.
  EXPECT_EQ(log, (std::vector<std::string>{"top: destroyed", "a: destroyed", "a1: destroyed", "b: destroyed"}));
}

}  // namespace
}  // namespace vexo
