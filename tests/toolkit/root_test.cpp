/*
 * Exercises Root on its own, headless, through probeRoot and TestPopup from the test support. The
 * tests cover the view and limit sizes derived from the logical size and zoom range, and the
 * clamping of scale and zoom requests. They also cover how focus changes notify widgets and mark
 * their rings dirty, and the order of unfocusing and destruction. Popups are checked for placement
 * against their anchor and the view, and for how they are replaced, ticked and closed.
 */
#include "toolkit/root.h"

#include "root_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vexo {
namespace {

using testing::addProbe;
using testing::Probe;
using testing::TestPopup;

// Compares each field separately, so a failure names the field that is wrong.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

// With min and max zoom both 1, the root is not zoomable and every size limit equals the logical
// size. One paint leaves painted bounds covering the whole view and clears needsPaint.
TEST(Root, StartsAtItsLogicalSizeWithEverythingToPaint) {
  auto root = testing::probeRoot();
  int w = 0, h = 0;
  root->viewSize(w, h);
  EXPECT_EQ(w, 900);
  EXPECT_EQ(h, 660);
  EXPECT_FALSE(root->zoomable());
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  root->sizeLimits(minW, minH, maxW, maxH);
  EXPECT_EQ(minW, 900);
  EXPECT_EQ(minH, 660);
  EXPECT_EQ(maxW, 900);
  EXPECT_EQ(maxH, 660);
  EXPECT_TRUE(root->needsPaint());
  EXPECT_EQ(root->content->root, root.get());
  expectRect(root->content->rect, 0, 0, 900, 660);

  testing::paintFrame(*root, 1.0f);
  Rect bounds;
  ASSERT_TRUE(root->paintedBounds(bounds));
  expectRect(bounds, 0, 0, 900, 660);
  EXPECT_FALSE(root->needsPaint());
}

// Fractional logical sizes are cut down, not rounded: 900.7 x 660.2 reports 900 x 660.
TEST(Root, ViewSizeIsTheLogicalSizeTruncated) {
  auto root = testing::probeRoot(nullptr, 1.0f, 1.0f, {900.7f, 660.2f});
  int w = 0, h = 0;
  root->viewSize(w, h);
  EXPECT_EQ(w, 900);
  EXPECT_EQ(h, 660);
}

// Values below 1, negatives and NaN are all stored as 1; values above 1 are kept as given.
TEST(Root, ScaleNeverGoesBelowOne) {
  auto root = testing::probeRoot();
  const struct {
    float given;
    float stored;
  } cases[] = {{0.5f, 1.0f}, {2.0f, 2.0f}, {1.25f, 1.25f}, {std::nanf(""), 1.0f}, {-3.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    root->setScale(c.given);
    EXPECT_FLOAT_EQ(root->scale, c.stored);
  }
}

// The limits are the logical size times the zoom range: 900 * 0.5 = 450 and 660 * 2 = 1320. The
// scale of 2 set above does not change them. A request for 0.25 clamps to 0.5 and asks for 450 x
// 330; a request for 3 clamps to 2 and asks for 1800 x 1320.
TEST(Root, ZoomRequestsAreClampedAndGoToTheHost) {
  auto root = testing::probeRoot(nullptr, 0.5f, 2.0f);
  root->setScale(2.0f);
  EXPECT_TRUE(root->zoomable());
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  root->sizeLimits(minW, minH, maxW, maxH);
  EXPECT_EQ(minW, 450);
  EXPECT_EQ(minH, 330);
  EXPECT_EQ(maxW, 1800);
  EXPECT_EQ(maxH, 1320);

  std::vector<std::pair<int, int>> asked;
  root->requestResize = [&](int w, int h) { asked.emplace_back(w, h); };
  root->requestZoom(0.25f);
  root->requestZoom(3.0f);
  root->requestZoom(1.0f);  // the current size: nothing to ask
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], std::make_pair(450, 330));
  EXPECT_EQ(asked[1], std::make_pair(1800, 1320));
  int w = 0, h = 0;
  root->viewSize(w, h);
  EXPECT_EQ(w, 900);  // the host answers with setViewSize, the Root changes nothing itself
}

// With no requestResize hook, a zoom of 1.5 resizes the view to 1350 x 990 directly. It also marks
// one dirty rect covering the whole view in logical units, 900 x 660.
TEST(Root, ZoomWithoutAHostResizesItselfAndRepaintsEverything) {
  auto root = testing::probeRoot(nullptr, 1.0f, 2.0f);
  testing::paintFrame(*root, 1.0f);
  EXPECT_FALSE(root->needsPaint());
  root->requestZoom(1.5f);
  int w = 0, h = 0;
  root->viewSize(w, h);
  EXPECT_EQ(w, 1350);
  EXPECT_EQ(h, 990);
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  expectRect(root->dirtyRects[0], 0, 0, 900, 660);
  EXPECT_FLOAT_EQ(root->zoomRatio(), 1.5f);
}

// The repeated setFocus(a) must not notify again. The ring of a 50 x 20 widget grows by 6 on every
// side: 100 - 6 = 94, 50 + 12 = 62 and 20 + 12 = 32.
TEST(Root, SetFocusNotifiesOldAndNewOnceAndRepaintsTheRing) {
  auto root = testing::probeRoot();
  Probe* a = addProbe(*root->content, "a", {100, 100, 50, 20});
  Probe* b = addProbe(*root->content, "b", {300, 100, 50, 20});
  root->setFocus(a);
  root->setFocus(a);
  EXPECT_EQ(a->focusChanges, std::vector<bool>{true});
  root->dirtyRects.clear();
  root->setFocus(b);
  EXPECT_EQ(a->focusChanges, (std::vector<bool>{true, false}));
  EXPECT_EQ(b->focusChanges, std::vector<bool>{true});
  // Both rings (widget grown by width / 2 + gap + 1 = 4) and then 2 more for the damage.
  ASSERT_EQ(root->dirtyRects.size(), 2u);
  expectRect(root->dirtyRects[0], 94, 94, 62, 32);
  expectRect(root->dirtyRects[1], 294, 94, 62, 32);
}

// The forwarder calls setFocus from inside its own focusChanged. The test checks that the root
// ends on the final target and still marks that target's ring dirty.
TEST(Root, AFocusHandlerThatMovesTheFocusOnGetsTheRingRepainted) {
  auto root = testing::probeRoot();
  Probe* other = addProbe(*root->content, "other", {500, 300, 40, 40});
  Probe* redirect = addProbe(*root->content, "redirect", {10, 10, 40, 40});
  redirect->focusable = true;
  // A focus handler that hands the focus straight on.
  struct Forwarder : Probe {
    using Probe::Probe;
    void focusChanged(bool focused) override {
      if (focused) findRoot()->setFocus(target);
    }
    Widget* target = nullptr;
  };
  auto* forwarder = root->content->add(std::make_unique<Forwarder>("fwd", Rect{200, 200, 40, 40}));
  forwarder->target = other;
  (void)redirect;
  // Both the dirty list and its bounds are reset, so only damage caused by this setFocus is
  // inspected.
  root->dirtyRects.clear();
  root->dirtyBounds = {};
  root->setFocus(forwarder);
  EXPECT_EQ(root->focused, other);
  bool otherRingDirty = false;
  for (const Rect& r : root->dirtyRects) {
    // Looks for a dirty rect covering the 40 x 40 widget grown by 4 on each side, from (496, 296)
    // to (544, 344).
    otherRingDirty |= r.x <= 496 && r.y <= 296 && r.x + r.w >= 544 && r.y + r.h >= 344;
  }
  EXPECT_TRUE(otherRingDirty);
}

// Witness writes "in tree" only while it still has a parent that is attached to a root. The
// expected log shows that the Root drops focus before the tree is torn down.
TEST(Root, DestructionUnfocusesWhileTheTreeStillStands) {
  std::vector<std::string> log;
  struct Witness : Probe {
    Witness(std::vector<std::string>* l) : Probe("witness", {10, 10, 10, 10}), log(l) {}
    ~Witness() override { log->push_back("destroyed"); }
    void focusChanged(bool focused) override {
      log->push_back(std::string("focus ") + (focused ? "in" : "out") +
                     (parent != nullptr && parent->root != nullptr ? " in tree" : ""));
    }
    std::vector<std::string>* log;
  };
  {
    auto root = testing::probeRoot();
    Widget* w = root->content->add(std::make_unique<Witness>(&log));
    root->setFocus(w);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"focus in in tree", "focus out in tree", "destroyed"}));
}

// Each case traces one placement rule. A width of 60 is raised to 80 and placed below the anchor
// at y = 10 + 20. At x = 880 a width of 200 would pass 900, so the popup moves to 900 - 200 = 700.
// Below y = 620 a height of 100 would pass 660, so the popup goes above, at 600 - 100 = 500. A
// height of 700 fits neither way, so the popup sits at the top. The popup's bounds are the view
// expressed in its own coordinates.
TEST(Root, PopupOpensBelowItsAnchorAndStaysInside) {
  auto root = testing::probeRoot();
  const struct {
    Rect anchor;
    float width, height;
    Rect expected;
  } cases[] = {
      {{10, 10, 50, 20}, 60, 100, {10, 30, 80, 100}},      // at least 80 wide, below
      {{10, 10, 120, 20}, 60, 100, {10, 30, 120, 100}},    // as wide as the anchor
      {{880, 10, 10, 20}, 200, 100, {700, 30, 200, 100}},  // pushed in from the right
      {{10, 600, 50, 20}, 80, 100, {10, 500, 80, 100}},    // above when below does not fit
      {{10, 50, 50, 20}, 80, 700, {10, 0, 80, 700}},       // neither fits: top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.expected.x) + "," + std::to_string(c.expected.y));
    auto popup = std::make_unique<TestPopup>(c.width, c.height);
    TestPopup* shown = popup.get();
    root->showPopup(std::move(popup), c.anchor);
    expectRect(root->popupRect, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    expectRect(shown->rect, 0, 0, c.expected.w, c.expected.h);
    expectRect(shown->bounds, -c.expected.x, -c.expected.y, 900, 660);
    EXPECT_EQ(shown->root, root.get());
    EXPECT_EQ(shown->theme, root->theme.get());
  }
}

// The first tick after showing passes 0 ms and later ticks pass the gap since the previous one
// (1016 - 1000 = 16). Closing asks for a repaint, and closing again with no popup open is
// harmless.
TEST(Root, ShowingAPopupReplacesTheOpenOneAndTicksIt) {
  auto root = testing::probeRoot();
  root->showPopup(std::make_unique<TestPopup>(100, 50), {0, 0, 10, 10});
  auto second = std::make_unique<TestPopup>(100, 50);
  TestPopup* shown = second.get();
  root->showPopup(std::move(second), {0, 0, 10, 10});
  EXPECT_EQ(root->popup.get(), shown);
  root->tick(1000.0);
  root->tick(1016.0);
  EXPECT_EQ(shown->ticks, (std::vector<double>{0.0, 16.0}));
  testing::paintFrame(*root, 1.0f);
  root->closePopup();
  EXPECT_EQ(root->popup, nullptr);
  EXPECT_TRUE(root->needsPaint());
  root->closePopup();  // none open: nothing happens
}

}  // namespace
}  // namespace vexo
