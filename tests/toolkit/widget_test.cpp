#include "toolkit/widget.h"

#include "root_double.h"
#include "toolkit/root.h"

#include <gtest/gtest.h>

#include <cmath>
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
    note("layout after " + std::to_string(testing::recordedInvalidations().size()) + " invalidations");
  }
  void tick(double dtMs) override {
    note("tick");
    Widget::tick(dtMs);
  }
  void scrollIntoView(const Rect& r) override {
    scrolledTo.push_back(r);
    rect.y -= r.y;  // scrolls the content so that the rect's top is at this widget's top
  }
  void focusChanged(bool focused) override { note(focused ? "focus in" : "focus out"); }
  void paint(Canvas&, const Theme&) override {}
  AccessInfo access() const override { return {}; }

  std::vector<Rect> scrolledTo;

 private:
  void note(const std::string& what) {
    if (log_ != nullptr) log_->push_back(id + ": " + what);
  }
  std::vector<std::string>* log_;
};

class WidgetTree : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::recordedInvalidations().clear();
    content = std::make_unique<Probe>("content", &log);
    content->root = &root;
  }

  Probe* addProbe(Widget* parent, const std::string& id, Rect r) {
    Probe* p = parent->add(std::make_unique<Probe>(id, &log));
    p->rect = r;
    return p;
  }

  std::vector<std::string> log;
  Root root;
  std::unique_ptr<Probe> content;
};

TEST_F(WidgetTree, SetRectWithTheSameRectInvalidatesWithoutLayout) {
  content->rect = {1, 2, 30, 40};
  content->setRect({1, 2, 30, 40});
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(testing::recordedInvalidations().size(), 1u);
  const Rect r = testing::recordedInvalidations()[0].rect;
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.w, 30);
}

TEST_F(WidgetTree, SetRectWithANewRectLaysOutOnceBeforeInvalidating) {
  content->setRect({0, 0, 30, 40});
  EXPECT_EQ(log, std::vector<std::string>{"content: layout after 0 invalidations"});
  EXPECT_EQ(testing::recordedInvalidations().size(), 1u);
}

TEST_F(WidgetTree, SetRectWithNaNAlwaysCountsAsAChange) {
  const float nan = std::nanf("");
  content->rect = {nan, 0, 1, 1};
  content->setRect({nan, 0, 1, 1});
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(WidgetTree, InvalidationIsOffsetByEveryAncestorAndNamesTheSource) {
  content->rect = {0, 0, 900, 660};
  Probe* child = addProbe(content.get(), "child", {10, 20, 100, 100});
  Probe* grandchild = addProbe(child, "grandchild", {5, 5, 7, 8});
  testing::recordedInvalidations().clear();
  grandchild->invalidate({1, 2, 3, 4});
  ASSERT_EQ(testing::recordedInvalidations().size(), 1u);
  const testing::Invalidation& inv = testing::recordedInvalidations()[0];
  EXPECT_EQ(inv.source, grandchild);
  EXPECT_FLOAT_EQ(inv.rect.x, 16);
  EXPECT_FLOAT_EQ(inv.rect.y, 27);
  EXPECT_FLOAT_EQ(inv.rect.w, 3);
  EXPECT_FLOAT_EQ(inv.rect.h, 4);
  const Rect global = grandchild->globalRect();
  EXPECT_FLOAT_EQ(global.x, 15);
  EXPECT_FLOAT_EQ(global.y, 25);
  EXPECT_FLOAT_EQ(global.w, 7);
  EXPECT_FLOAT_EQ(global.h, 8);
}

TEST_F(WidgetTree, AddAdoptsTheChildAndRepaintsTheParent) {
  content->rect = {0, 0, 50, 60};
  Probe* child = addProbe(content.get(), "child", {});
  EXPECT_EQ(child->parent, content.get());
  EXPECT_EQ(child->root, nullptr);
  ASSERT_EQ(testing::recordedInvalidations().size(), 1u);
  EXPECT_EQ(testing::recordedInvalidations()[0].source, content.get());
  EXPECT_FLOAT_EQ(testing::recordedInvalidations()[0].rect.w, 50);
}

TEST_F(WidgetTree, WidgetsOutsideARootIgnoreInvalidationAndAreNotFocused) {
  Probe loose("loose", &log);
  loose.setRect({0, 0, 10, 10});
  loose.repaint();
  EXPECT_TRUE(testing::recordedInvalidations().empty());
  EXPECT_FALSE(loose.isFocused());
}

TEST_F(WidgetTree, IsFocusedAsksTheRootFoundAbove) {
  Probe* child = addProbe(content.get(), "child", {});
  EXPECT_FALSE(child->isFocused());
  root.focused = child;
  EXPECT_TRUE(child->isFocused());
  EXPECT_FALSE(content->isFocused());
}

TEST_F(WidgetTree, HitTestExcludesTheRightAndBottomEdges) {
  content->rect = {100, 100, 20, 10};
  EXPECT_TRUE(content->hitTest({0, 0}));
  EXPECT_TRUE(content->hitTest({19.9f, 9.9f}));
  EXPECT_FALSE(content->hitTest({20, 0}));
  EXPECT_FALSE(content->hitTest({0, 10}));
  EXPECT_FALSE(content->hitTest({-0.1f, 0}));
  EXPECT_FALSE(content->hitTest({std::nanf(""), 0}));
}

TEST_F(WidgetTree, RemovingTheFocusedSubtreeClearsFocusOnceAndForgetsPointers) {
  Probe* panel = addProbe(content.get(), "panel", {});
  Probe* button = addProbe(panel, "button", {});
  Probe* other = addProbe(content.get(), "other", {});
  root.focused = button;
  root.hovered = panel;
  root.capture = button;
  root.pointerWidget = other;
  root.dragTarget = button;
  log.clear();
  content->removeChild(panel);
  EXPECT_EQ(root.focused, nullptr);
  EXPECT_EQ(root.hovered, nullptr);
  EXPECT_EQ(root.capture, nullptr);
  EXPECT_EQ(root.dragTarget, nullptr);
  EXPECT_EQ(root.pointerWidget, other);
  EXPECT_EQ(log, (std::vector<std::string>{"button: focus out", "panel: destroyed", "button: destroyed"}));
  ASSERT_EQ(content->children.size(), 1u);
  EXPECT_EQ(content->children[0].get(), other);
}

TEST_F(WidgetTree, RemovingAWidgetThatIsNotAChildDoesNothing) {
  Probe* child = addProbe(content.get(), "child", {});
  Probe stranger("stranger", nullptr);
  root.focused = child;
  testing::recordedInvalidations().clear();
  content->removeChild(&stranger);
  content->removeChild(nullptr);
  EXPECT_EQ(content->children.size(), 1u);
  EXPECT_EQ(root.focused, child);
  EXPECT_TRUE(testing::recordedInvalidations().empty());
}

TEST_F(WidgetTree, DefaultTickReachesInvisibleChildren) {
  Probe* hidden = addProbe(content.get(), "hidden", {});
  hidden->visible = false;
  addProbe(hidden, "inner", {});
  content->tick(16.0);
  EXPECT_EQ(log, (std::vector<std::string>{"content: tick", "hidden: tick", "inner: tick"}));
}

TEST_F(WidgetTree, FlagsRepaintOnlyWhenTheyChange) {
  content->setVisible(true);
  content->setEnabled(true);
  EXPECT_TRUE(testing::recordedInvalidations().empty());
  content->setVisible(false);
  content->setEnabled(false);
  EXPECT_EQ(testing::recordedInvalidations().size(), 2u);
  EXPECT_FALSE(content->visible);
  EXPECT_FALSE(content->enabled);
}

TEST_F(WidgetTree, EnsureVisibleAsksEveryAncestorWithTheRectInItsCoordinates) {
  content->rect = {0, 0, 900, 660};
  Probe* outer = addProbe(content.get(), "outer", {10, 100, 200, 200});
  Probe* inner = addProbe(outer, "inner", {0, 50, 100, 100});
  Probe* item = addProbe(inner, "item", {3, 30, 20, 10});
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
  EXPECT_EQ(log, (std::vector<std::string>{"top: destroyed", "a: destroyed", "a1: destroyed", "b: destroyed"}));
}

}  // namespace
}  // namespace vexo
