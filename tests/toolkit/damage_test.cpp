/*
 * Drives a probe Root through invalidations, ticks, paints and pointer events, and checks the
 * damage it records. Each invalidated rectangle is grown by two units and rounded out to whole
 * units. Rectangles that overlap, touch or nearly fill their shared bounding box are merged, and a
 * seventh rectangle makes the root merge its least wasteful pair. An environment switch instead
 * keeps a single rectangle. The Damage fixture gives each test a fresh root with nothing dirty,
 * while Animation and Tooltip add probes and drive time through tick. Later tests cover what a
 * paint reports, how translucent widgets blend over the theme background and where a tooltip
 * bubble lands.
 */
#include "toolkit/root.h"

#include "pixel_support.h"
#include "root_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vexo {
namespace {

using testing::addProbe;
using testing::Probe;

// Compares field by field with EXPECT_FLOAT_EQ, so values a few float steps apart pass and each
// mismatching field is reported on its own.
void expectRect(const Rect& r, const Rect& e) {
  EXPECT_FLOAT_EQ(r.x, e.x);
  EXPECT_FLOAT_EQ(r.y, e.y);
  EXPECT_FLOAT_EQ(r.w, e.w);
  EXPECT_FLOAT_EQ(r.h, e.h);
}

class Damage : public ::testing::Test {
 protected:
  // The switch is cleared before the root exists, so a value left in the environment cannot make
  // this root keep one rectangle; clear() then drops whatever probeRoot left dirty, so each test
  // sees only its own damage.
  void SetUp() override {
    testing::setSwitch("VEXO_GUI_SINGLERECT", nullptr);
    root = testing::probeRoot();
    clear();
  }
  // Cleared again so a test that turned the switch on cannot carry it into the next test.
  void TearDown() override { testing::setSwitch("VEXO_GUI_SINGLERECT", nullptr); }

  void clear() {
    root->dirtyRects.clear();
    root->dirtyBounds = {};
  }

  std::unique_ptr<Root> root;
};

// One table row: the rectangles passed to invalidate, in that order, and the dirty rectangles
// expected afterwards, in the order dirtyRects must hold them.
struct MergeCase {
  const char* name;
  std::vector<Rect> invalidated;
  std::vector<Rect> dirty;
};

// Lets gtest print a failing row by its name rather than its bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// Worked numbers: in GrowsByTwoToWholeUnits, 10.5 - 2 = 8.5 floors to 8 and 11.5 + 2 = 13.5 ceils
// to 14, giving (8, 8, 6, 6). In NearlyFullBoundingBoxCollapses the two grown rectangles cover 392
// of their 14 x 30 = 420 bounding box, while in SparseBoundingBoxDoesNot they cover 392 of 14 x 54
// = 756. In SevenBecomeSix, merging 300 with 340 wastes 756 - 392 = 364 units, against 1204 for
// any pair 100 apart.
const MergeCase kMergeCases[] = {
    {"GrowsByTwoToWholeUnits", {{10.5f, 10.5f, 1, 1}}, {{8, 8, 6, 6}}},
    {"NothingForEmptyOrNegativeSizes", {{10, 10, 0, 5}, {10, 10, 5, -1}}, {}},
    {"NeighboursWhoseGrownRectsOverlapMerge", {{0, 0, 10, 10}, {11, 0, 10, 10}}, {{-2, -2, 25, 14}}},
    {"GrownRectsThatOnlyTouchMerge", {{0, 0, 10, 10}, {14, 0, 10, 10}}, {{-2, -2, 28, 14}}},
    {"DistantRectsStayApart", {{0, 0, 10, 10}, {100, 0, 10, 10}}, {{-2, -2, 14, 14}, {98, -2, 14, 14}}},
    {"AMergeThatReachesAThirdTakesItToo",
     {{0, 0, 10, 10}, {40, 0, 10, 10}, {14, 0, 22, 10}},
     {{-2, -2, 54, 14}}},
    {"NearlyFullBoundingBoxCollapses", {{0, 0, 10, 10}, {0, 16, 10, 10}}, {{-2, -2, 14, 30}}},
    {"SparseBoundingBoxDoesNot", {{0, 0, 10, 10}, {0, 40, 10, 10}}, {{-2, -2, 14, 14}, {-2, 38, 14, 14}}},
    {"SevenBecomeSixByTheLeastWastefulPair",
     {{0, 0, 10, 10}, {100, 0, 10, 10}, {200, 0, 10, 10}, {300, 0, 10, 10}, {340, 0, 10, 10},
      {500, 0, 10, 10}, {600, 0, 10, 10}},
     {{-2, -2, 14, 14}, {98, -2, 14, 14}, {198, -2, 14, 14}, {298, -2, 54, 14}, {498, -2, 14, 14},
      {598, -2, 14, 14}}},
    {"TiesMergeTheEarliestPair",
     {{0, 0, 10, 10}, {100, 0, 10, 10}, {200, 0, 10, 10}, {300, 0, 10, 10}, {400, 0, 10, 10},
      {500, 0, 10, 10}, {600, 0, 10, 10}},
     {{-2, -2, 114, 14}, {198, -2, 14, 14}, {298, -2, 14, 14}, {398, -2, 14, 14}, {498, -2, 14, 14},
      {598, -2, 14, 14}}},
};

class DamageMerge : public Damage, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(DamageMerge, GivesTheExpectedRectangles) {
  for (const Rect& r : GetParam().invalidated) root->invalidate(r, nullptr);
  const std::vector<Rect>& expected = GetParam().dirty;
  // ASSERT rather than EXPECT, so a wrong count stops the test before dirtyRects is indexed past
  // its end.
  ASSERT_EQ(root->dirtyRects.size(), expected.size());
  Rect bounds;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    expectRect(root->dirtyRects[i], expected[i]);
    // dirtyBounds must equal the union of all expected rectangles, so it is built up alongside the
    // per-rectangle checks.
    bounds = bounds.united(expected[i]);
  }
  expectRect(root->dirtyBounds, bounds);
  // needsPaint follows whether anything is dirty, so the row with only empty or negative sizes
  // must report no paint.
  EXPECT_EQ(root->needsPaint(), !expected.empty());
}

// The lambda names each instance after its row, so row names must stay valid gtest names made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DamageMerge, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST_F(Damage, SingleRectSwitchKeepsOneRectangle) {
  testing::setSwitch("VEXO_GUI_SINGLERECT", "1");
  // Rectangle i sits at (100 i, 50 i). Grown by two, the last one ends at 612 across and 312 down,
  // so the single rectangle starting at -2 spans 614 by 314.
  for (int i = 0; i < 7; ++i) root->invalidate({100.0f * i, 50.0f * i, 10, 10}, nullptr);
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  expectRect(root->dirtyRects[0], {-2, -2, 614, 314});
}

TEST_F(Damage, SingleRectSwitchIsReadOnceUntilReset) {
  root->invalidate({0, 0, 10, 10}, nullptr);
  _putenv_s("VEXO_GUI_SINGLERECT", "1");  // too late: the switch was read at the first merge
  root->invalidate({500, 500, 10, 10}, nullptr);
  // Two separate rectangles show that the value set after the first merge was not picked up.
  EXPECT_EQ(root->dirtyRects.size(), 2u);
}

TEST_F(Damage, DamageTouchingTheFocusRingRepaintsTheWholeRing) {
  Probe* focused = addProbe(*root->content, "focused", {100, 100, 50, 20});
  root->setFocus(focused);
  clear();
  root->invalidate({150, 110, 4, 4}, nullptr);  // inside the ring, outside the widget
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  // The ring's damage is the widget's rectangle widened by six units on each side: 100 - 6 = 94,
  // 50 + 12 = 62 wide and 20 + 12 = 32 high. That area also contains the grown 4 x 4 rectangle.
  expectRect(root->dirtyRects[0], {94, 94, 62, 32});
  clear();
  root->invalidate({300, 300, 4, 4}, nullptr);  // far away: left alone
  // Away from the ring only the usual growth applies: 300 - 2 = 298 and 4 + 4 = 8.
  expectRect(root->dirtyRects[0], {298, 298, 8, 8});
}

TEST_F(Damage, PendingListHoldsAtMost256AndMergesTheRestAtOnce) {
  root->deferDamage = true;
  for (int i = 0; i < 257; ++i) root->invalidate({float(i % 30) * 30.0f, float(i / 30) * 30.0f, 5, 5}, nullptr);
  EXPECT_EQ(root->pendingRects.size(), 256u);
  ASSERT_EQ(root->dirtyRects.size(), 1u);
  // Only i = 256 does not fit. Since 256 % 30 = 16 and 256 / 30 = 8, it sits at (480, 240); grown,
  // that is (478, 238, 9, 9), and it alone reaches dirtyRects.
  expectRect(root->dirtyRects[0], {478, 238, 9, 9});
}

// A widget that repaints itself at every tick, as an animation does.
class Animation : public Damage {
 protected:
  void SetUp() override {
    Damage::SetUp();
    spinner = addProbe(*root->content, "spinner", {20, 20, 10, 10}, 0xff808080);
    // The spinner repaints at every tick, so each tick brings fresh damage and only the flush
    // interval decides when needsPaint turns true.
    spinner->onTick = [](Probe& p) { p.repaint(); };
  }
  Probe* spinner = nullptr;
};

TEST_F(Animation, DamageFromTicksIsFlushedAtMostEvery12AndAHalfMs) {
  std::vector<double> paintedAt;
  // Ticks come every 5 ms. After the flush at 1000, the ticks at 1005 and 1010 are under 12.5 ms
  // later and are held, so the next flush is at 1015. The pattern then repeats every 15 ms up to
  // 1090.
  for (double now = 1000.0; now <= 1100.0; now += 5.0) {
    root->tick(now);
    if (root->needsPaint()) {
      paintedAt.push_back(now);
      // Painting consumes the flushed damage, so needsPaint at the next tick reflects only newer
      // damage.
      testing::paintFrame(*root, 1.0f);
    }
  }
  ASSERT_FALSE(paintedAt.empty());
  EXPECT_EQ(paintedAt.front(), 1000.0);  // the first tick always flushes
  for (size_t i = 1; i < paintedAt.size(); ++i) EXPECT_GE(paintedAt[i] - paintedAt[i - 1], 12.5);
  EXPECT_EQ(paintedAt, (std::vector<double>{1000, 1015, 1030, 1045, 1060, 1075, 1090}));
}

TEST_F(Animation, TicksExactly12AndAHalfMsApartAllFlush) {
  // The first paint clears the damage left by SetUp, so each later needsPaint comes from its own
  // tick.
  testing::paintFrame(*root, 1.0f);
  for (int i = 0; i < 5; ++i) {
    // Gaps of exactly 12.5 ms must flush, so the interval check includes its bound.
    root->tick(1000.0 + 12.5 * i);
    EXPECT_TRUE(root->needsPaint()) << "tick " << i;
    testing::paintFrame(*root, 1.0f);
  }
}

TEST_F(Animation, AClockThatGoesBackFlushesAgain) {
  root->tick(5000.0);
  testing::paintFrame(*root, 1.0f);
  // A tick earlier than the last flush is not held back, even though the elapsed time comes out
  // negative.
  root->tick(100.0);
  EXPECT_TRUE(root->needsPaint());
}

TEST_F(Damage, PaintReportsSnappedRectanglesInViewUnits) {
  const struct {
    float canvasScale;
    Rect reported;
  } cases[] = {
      {2.0f, {1.5f, 1.5f, 3, 3}},  // 3 device pixels a unit: (1, 1, 2, 2) is already snapped
      {1.0f, {1, 1, 4, 4}},        // 1.5 a unit: (2/3, 2/3, 8/3, 8/3)
  };
  root->setViewSize(1350, 990);  // ratio 1.5
  // This paint flushes the damage from building the root and resizing the view, so the frames
  // below paint only the rectangle set by hand.
  testing::paintFrame(*root, 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.canvasScale);
    // Setting dirtyRects and dirtyBounds directly skips invalidate and its two-unit growth, so the
    // paint starts from exactly (1, 1, 2, 2).
    root->dirtyRects = {{1, 1, 2, 2}};
    root->dirtyBounds = {1, 1, 2, 2};
    testing::paintFrame(*root, c.canvasScale);
    std::vector<Rect> rects;
    // At canvas scale 1 the rectangle spans device pixels 1.5 to 4.5, which snaps out to 1 to 5
    // and is reported one device pixel per view unit as (1, 1, 4, 4). At scale 2 it spans 3 to 9,
    // already whole, and halving gives (1.5, 1.5, 3, 3).
    ASSERT_TRUE(root->paintedRects(rects));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].x, c.reported.x, 1e-4);
    EXPECT_NEAR(rects[0].y, c.reported.y, 1e-4);
    EXPECT_NEAR(rects[0].w, c.reported.w, 1e-4);
    EXPECT_NEAR(rects[0].h, c.reported.h, 1e-4);
    Rect bounds;
    ASSERT_TRUE(root->paintedBounds(bounds));
    EXPECT_NEAR(bounds.w, c.reported.w, 1e-4);
  }
}

TEST_F(Damage, PaintWithNothingDirtyPaintsNothingButRotatesTheSource) {
  testing::setSwitch("VEXO_GUI_TIMING", "1");
  Probe* p = addProbe(*root->content, "probe", {10, 10, 40, 40}, 0xffff0000);
  testing::paintFrame(*root, 1.0f);
  p->repaint();
  // repaint records a description of the widget as the pending source before any paint takes
  // place.
  EXPECT_EQ(root->pendingPaintSource, "vexo::testing::Probe 40x40 at 10,10 'probe'");
  testing::paintFrame(*root, 1.0f);
  EXPECT_EQ(root->paintSource(), "vexo::testing::Probe 40x40 at 10,10 'probe'");
  const int paints = p->paints;
  testing::paintFrame(*root, 1.0f);
  // With nothing dirty the probe's paint count stays put and the source goes back to empty.
  EXPECT_EQ(p->paints, paints);
  EXPECT_EQ(root->paintSource(), "");
  std::vector<Rect> rects{{1, 1, 1, 1}};
  // The vector is seeded with a rectangle so the check below proves paintedRects replaced its
  // contents.
  root->paintedRects(rects);
  EXPECT_TRUE(rects.empty());
  // Cleared by hand because TearDown clears only VEXO_GUI_SINGLERECT.
  testing::setSwitch("VEXO_GUI_TIMING", nullptr);
}

TEST_F(Damage, TranslucentWidgetsPaintThroughALayerNeverFainterThanFourFifths) {
  const struct {
    float opacity, opacityScale, expected;
  } cases[] = {{0.5f, 0.5f, 0.8f}, {1.0f, 0.9f, 0.9f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  Probe* p = addProbe(*root->content, "white", {100, 100, 40, 40}, 0xffffffff);
  const uint32_t bg = root->theme->background;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    p->opacity = c.opacity;
    p->opacityScale = c.opacityScale;
    // invalidateAll makes each case repaint the whole frame with the probe's new opacity.
    root->invalidateAll();
    const gfx::Image frame = testing::paintFrame(*root, 1.0f);
    // Blends a white channel over the background's channel at the expected coverage. For 0.8 over
    // a channel of 0, this gives lround(204) = 204, shifted back into place.
    auto mix = [&](int shift) {
      const float b = static_cast<float>((bg >> shift) & 0xff);
      return static_cast<uint32_t>(std::lround(c.expected * 255.0f + (1.0f - c.expected) * b)) << shift;
    };
    // The pixel (120, 120) lies inside the probe at (100, 100, 40, 40).
    EXPECT_TRUE(testing::colourNear(testing::pixelAt(frame, 120, 120), 0xff000000u | mix(16) | mix(8) | mix(0)));
  }
}

class Tooltip : public Damage {
 protected:
  void SetUp() override {
    Damage::SetUp();
    button = addProbe(*root->content, "save", {100, 100, 80, 30}, 0xff404040);
    button->tip = "Save the report";
    other = addProbe(*root->content, "other", {300, 100, 80, 30}, 0xff404040);
    other->tip = "Other";
    // The first tick gives the root the fake clock's starting time, so every hover delay below is
    // measured from a known point.
    root->tick(clock.now);
  }

  // Moves the pointer, then advances the fake clock and ticks once so the root sees the time that
  // passed.
  void hoverAndWait(float x, float y, double ms) {
    root->handleEvent(testing::pointerEvent(kEventMove, x, y));
    clock.advance(ms);
    root->tick(clock.now);
  }

  testing::FakeClock clock;
  Probe* button = nullptr;
  Probe* other = nullptr;
};

TEST_F(Tooltip, ShowsAfterHalfASecondOfHover) {
  hoverAndWait(120, 110, 499);
  EXPECT_FALSE(root->tooltipShown);
  // 499 plus this 1 reaches the 500 ms delay exactly, so showing includes the bound.
  clock.advance(1);
  root->tick(clock.now);
  EXPECT_TRUE(root->tooltipShown);
  EXPECT_EQ(root->tooltipText, "Save the report");
  EXPECT_TRUE(root->needsPaint());
}

TEST_F(Tooltip, MovingToAnotherWidgetHidesItAndRestartsTheTimer) {
  hoverAndWait(120, 110, 600);
  ASSERT_TRUE(root->tooltipShown);
  hoverAndWait(320, 110, 100);
  EXPECT_FALSE(root->tooltipShown);
  // A move within the same widget does not restart the timer: 100 + 399 + 1 = 500 ms since the
  // pointer reached "other".
  hoverAndWait(321, 110, 399);
  EXPECT_FALSE(root->tooltipShown);
  clock.advance(1);
  root->tick(clock.now);
  EXPECT_TRUE(root->tooltipShown);
  EXPECT_EQ(root->tooltipText, "Other");
}

TEST_F(Tooltip, APressOrLosingTheWindowFocusDismissesItForAnotherFullDelay) {
  const Event dismissers[] = {testing::pointerEvent(kEventPress, 120, 110),
                              testing::pointerEvent(kEventFocusOut, 0, 0)};
  for (const Event& e : dismissers) {
    SCOPED_TRACE(e.type);
    // Offsetting x by the event type makes each pass begin with a move to a new position.
    hoverAndWait(120 + e.type, 110, 600);
    ASSERT_TRUE(root->tooltipShown);
    root->handleEvent(e);
    // The release after the press must not bring the tooltip back.
    root->handleEvent(testing::pointerEvent(kEventRelease, 120, 110));
    EXPECT_FALSE(root->tooltipShown);
    clock.advance(16);
    root->tick(clock.now);
    EXPECT_FALSE(root->tooltipShown) << "came straight back";
    // 16 + 500 = 516 ms after the dismissal, so a full 500 ms delay has passed again.
    clock.advance(500);
    root->tick(clock.now);
    EXPECT_TRUE(root->tooltipShown);
  }
}

TEST_F(Tooltip, HidesWhenTheHoveredWidgetOrItsBranchIsHidden) {
  hoverAndWait(120, 110, 600);
  ASSERT_TRUE(root->tooltipShown);
  // Hiding content, an ancestor of the hovered button, is enough for the next tick to drop the
  // tooltip.
  root->content->setVisible(false);
  root->tick(clock.now + 16);
  EXPECT_FALSE(root->tooltipShown);
}

TEST_F(Tooltip, IsDrawnNearThePointerAndKeptInsideTheView) {
  const struct {
    Point pointer;
    Point inside;   // a point of the bubble
    Point outside;  // a point just beyond it
  } cases[] = {
      {{120, 110}, {140, 135}, {140, 155}},  // bubble at (134, 130), 23 high
      {{890, 650}, {895, 650}, {895, 635}},  // pushed back to (900 - width, 637)
  };
  // The button is stretched over the whole 900 x 660 view so the pointer hovers it at either
  // position.
  button->rect = {0, 0, 900, 660};  // hover anywhere
  const uint32_t surface = root->theme->surface;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer.x);
    // Hidden between cases so the second hover waits out a fresh delay.
    root->hideTooltip();
    hoverAndWait(c.pointer.x, c.pointer.y, 600);
    ASSERT_TRUE(root->tooltipShown);
    // The button turns black after the bubble appears. Pixels outside the bubble then read black
    // and bubble pixels read the theme's surface colour.
    button->colour = 0xff000000;
    const gfx::Image frame = testing::paintFrame(*root, 1.0f);
    EXPECT_TRUE(testing::colourNear(testing::pixelAt(frame, int(c.inside.x), int(c.inside.y)), surface));
    EXPECT_TRUE(testing::colourNear(testing::pixelAt(frame, int(c.outside.x), int(c.outside.y)), 0xff000000));
  }
}

}  // namespace
}  // namespace vexo
