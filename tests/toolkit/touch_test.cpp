/*
 * Drives Root with touch events and checks what reaches the probe widgets. The Touch fixture
 * declares its FakeClock before the root, so the clock is installed before the root exists and
 * removed only after the root is destroyed. Tests move time only through clock.advance. They cover
 * taps and double taps with their time and distance limits, the drag threshold, the finger radius
 * that reaches small controls and how it scales with zoom, disabled controls, cancel, pinch zoom
 * on fixed and zoomable roots, and stray fingers.
 */
#include "toolkit/root.h"

#include "root_support.h"
#include "toolkit/button.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vexo {
namespace {

using testing::addProbe;
using testing::Probe;
using testing::touchEvent;

class Touch : public ::testing::Test {
 protected:
  void SetUp() override { makeRoot(1.0f, 1.0f); }

  // Replaces the root and repoints `content` at its new top-level probe, so earlier probes are
  // gone.
  void makeRoot(float minZoom, float maxZoom) {
    root = testing::probeRoot(&content, minZoom, maxZoom);
  }

  // Focusable, so a test can check that a tap moves the focus to it.
  Probe* control(const std::string& id, Rect r) {
    Probe* p = addProbe(*content, id, r);
    p->focusable = true;
    return p;
  }

  void down(int id, float x, float y) { root->handleEvent(touchEvent(kEventTouchBegin, id, x, y)); }
  void move(int id, float x, float y) { root->handleEvent(touchEvent(kEventTouchMove, id, x, y)); }
  void up(int id, float x, float y) { root->handleEvent(touchEvent(kEventTouchEnd, id, x, y)); }
  void cancel(int id) { root->handleEvent(touchEvent(kEventTouchCancel, id, 0, 0)); }

  static std::vector<int32_t> kinds(const Probe& p) {
    std::vector<int32_t> k;
    for (const PointerEvent& e : p.pointers) k.push_back(e.kind);
    return k;
  }

  testing::FakeClock clock;
  std::unique_ptr<Root> root;
  Probe* content = nullptr;
};

// Probe events carry local coordinates: 150 - 100 = 50. The double click is delivered on the
// second touch-down, and the pad holds capture until that finger lifts.
TEST_F(Touch, AShortStillTouchIsATapAndASecondOneADoubleClick) {
  Probe* pad = control("pad", {100, 100, 100, 100});
  down(1, 150, 150);
  move(1, 154, 153);  // 5 units: below the drag threshold
  clock.advance(200);
  up(1, 154, 153);
  ASSERT_EQ(kinds(*pad), (std::vector<int32_t>{kPointerPress, kPointerRelease}));
  EXPECT_TRUE(pad->pointers[0].fromTouch);
  EXPECT_FLOAT_EQ(pad->pointers[0].x, 50);
  EXPECT_FLOAT_EQ(pad->pointers[1].x, 54);
  EXPECT_FALSE(root->fromTouch);
  EXPECT_EQ(root->focused, pad);

  clock.advance(300);
  down(2, 170, 170);  // 16 units from the last tap: within 30
  EXPECT_EQ(pad->pointers.back().kind, kPointerDoubleClick);
  EXPECT_EQ(root->capture, pad);
  up(2, 170, 170);
  EXPECT_EQ(root->capture, nullptr);
}

// The second tap pairs with the first only within 350 ms and 30 units on each axis.
struct DoubleTapCase {
  const char* name;
  double gapMs;
  float dx;
  float dy;
  int32_t kind;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const DoubleTapCase& c, std::ostream* os) { *os << c.name; }

const DoubleTapCase kDoubleTapCases[] = {
    {"At350MsAnd30UnitsOnBothAxes", 350, 30, 30, kPointerDoubleClick},
    {"At351MsTooLate", 351, 0, 0, kPointerPress},
    {"31UnitsRightTooFar", 100, 31, 0, kPointerPress},
    {"31UnitsLeftTooFar", 100, -31, 0, kPointerPress},
    {"31UnitsDownTooFar", 100, 0, 31, kPointerPress},
    {"31UnitsUpTooFar", 100, 0, -31, kPointerPress},
};

class DoubleTap : public Touch, public ::testing::WithParamInterface<DoubleTapCase> {};

// Either way the third event arrives on the second touch-down: a double click when the tap pairs
// with the first one, otherwise a plain press.
TEST_P(DoubleTap, SecondTapKind) {
  const DoubleTapCase& c = GetParam();
  Probe* pad = control("pad", {0, 0, 400, 400});
  down(1, 200, 200);
  up(1, 200, 200);
  clock.advance(c.gapMs);
  down(2, 200 + c.dx, 200 + c.dy);
  ASSERT_EQ(pad->pointers.size(), 3u);
  EXPECT_EQ(pad->pointers[2].kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleTap, ::testing::ValuesIn(kDoubleTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A touch held for 450 ms is not recorded as a tap, so the next touch, 100 ms later and at the
// same spot, is only a press.
TEST_F(Touch, ALongTouchIsNoTap) {
  Probe* pad = control("pad", {100, 100, 100, 100});
  down(1, 150, 150);
  clock.advance(450);
  up(1, 150, 150);
  clock.advance(100);
  down(1, 150, 150);
  EXPECT_EQ(pad->pointers.back().kind, kPointerPress);
}

// The threshold is measured from the touch-down point: (3, 3) is about 4.24 units, under 6, while
// 7 units passes it. From then on every move is delivered, however small.
TEST_F(Touch, MovesStartOnlyAfterSixUnits) {
  Probe* pad = control("pad", {0, 0, 400, 400});
  down(1, 100, 100);
  move(1, 103, 103);  // 4.2 units
  move(1, 107, 100);  // 7 units: the first move, at this point
  move(1, 108, 100);  // then every move
  ASSERT_EQ(kinds(*pad), (std::vector<int32_t>{kPointerPress, kPointerMove, kPointerMove}));
  EXPECT_FLOAT_EQ(pad->pointers[1].x, 107);
  EXPECT_FLOAT_EQ(pad->pointers[2].x, 108);
}

// At x = 140 the finger is 30 units from the centre, beyond the 22-unit radius; at 130 it is 20
// units away. The 1000 ms wait keeps the second touch from pairing with the first as a double tap.
TEST_F(Touch, AFingerBesideASmallControlStillHitsIt) {
  Probe* small = control("small", {100, 100, 20, 20});
  down(1, 140, 110);  // 20 units right of its edge, 30 from its centre: outside 22
  up(1, 140, 110);
  EXPECT_TRUE(small->pointers.empty());
  clock.advance(1000);
  down(2, 130, 110);  // 10 units beside it
  EXPECT_EQ(small->pointers.size(), 1u);
}

// The radius is 22 view units in logical units, at most 88: a finger just inside it picks
// the small control, half a unit further it does not.
struct RadiusCase {
  const char* name;
  int viewWidth;
  float offset;  // logical units right of the control's centre
  bool hits;
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }

const RadiusCase kRadiusCases[] = {
    {"Ratio1Within22", 900, 21.5f, true},
    {"Ratio1Beyond22", 900, 22.5f, false},
    {"HalfRatioWithin44", 450, 43.5f, true},
    {"HalfRatioBeyond44", 450, 44.5f, false},
    {"Ratio02Within88", 180, 87.5f, true},
    {"Ratio02BeyondTheCapOf88", 180, 88.5f, false},
    {"Ratio01StillCappedAt88", 90, 88.5f, false},
};

class TouchRadius : public Touch, public ::testing::WithParamInterface<RadiusCase> {};

// The view width sets the zoom ratio: 450 gives 0.5, so 22 view units become 44 logical units. At
// 90 the ratio is 0.1, which would give 220, but the radius is capped at 88. The finger's logical
// position is multiplied by the ratio to get view coordinates.
TEST_P(TouchRadius, SmallControlBesideTheFinger) {
  const RadiusCase& c = GetParam();
  Probe* small = control("small", {100, 100, 20, 20});  // centre (110, 110)
  root->setViewSize(c.viewWidth, c.viewWidth * 660 / 900);
  const float ratio = root->zoomRatio();
  down(1, (110 + c.offset) * ratio, 110 * ratio);
  EXPECT_EQ(small->pointers.size(), c.hits ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, TouchRadius, ::testing::ValuesIn(kRadiusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The disabled button is passed over, so the tap lands on the content probe underneath instead.
TEST_F(Touch, DisabledControlsAreNeverChosenNearTheFinger) {
  int clicks = 0;
  auto* b = content->add(std::make_unique<Button>("Start", [&] { ++clicks; }));
  b->rect = {100, 100, 60, 30};
  b->setEnabled(false);
  down(1, 170, 115);  // 10 units right of it
  up(1, 170, 115);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->pressed);
  EXPECT_EQ(kinds(*content), (std::vector<int32_t>{kPointerPress, kPointerRelease}));
}

// The cancel releases the button without a click. The next touch 100 ms later therefore does not
// pair with it as a double tap.
TEST_F(Touch, ACancelledTouchReleasesOutsideEverything) {
  int clicks = 0;
  auto* b = content->add(std::make_unique<Button>("Start", [&] { ++clicks; }));
  b->rect = {100, 100, 60, 30};
  down(1, 120, 110);
  EXPECT_TRUE(b->pressed);
  cancel(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->pressed);
  // A cancel records no tap: the next touch is an ordinary press.
  clock.advance(100);
  down(2, 120, 110);
  up(2, 120, 110);
  EXPECT_EQ(clicks, 1);
}

// When the second finger lands, the first finger's press is ended with a release at x = -10000,
// outside everything. Each zoom step fires when the spread reaches 1.25 or 0.8 times the base
// distance. The base distance is then reset to the current one, which is why 556 does nothing but
// 557 does.
TEST_F(Touch, PinchOnAFixedRootSendsZoomStepsAndRebases) {
  std::vector<int> steps;
  root->zoomStepHook = [&](int step) { steps.push_back(step); };
  Probe* pad = control("pad", {0, 0, 900, 660});
  down(1, 400, 300);
  down(2, 500, 300);  // distance 100
  ASSERT_EQ(kinds(*pad), (std::vector<int32_t>{kPointerPress, kPointerRelease}));
  EXPECT_FLOAT_EQ(pad->pointers[1].x, -10000);
  move(2, 524, 300);  // 1.24: nothing
  EXPECT_TRUE(steps.empty());
  move(2, 525, 300);  // 1.25: +1, start distance now 125
  move(2, 556, 300);  // 156 / 125 = 1.248: nothing
  move(2, 557, 300);  // 1.256: +1
  move(2, 526, 300);  // 126 / 157 = 0.803: nothing
  move(2, 525.6f, 300);  // 125.6 / 157 = 0.8: -1, start distance now 125.6
  move(2, 501, 300);  // 101 / 125.6 = 0.804: nothing
  move(2, 500, 300);  // 100 / 125.6 = 0.796: -1
  EXPECT_EQ(steps, (std::vector<int>{+1, +1, -1, -1}));
  EXPECT_EQ(pad->pointers.size(), 2u);  // nothing else reached the widget
}

// The spread grows from 50 to 100 units, a ratio of 2, so the root asks the host for twice 900 x
// 660.
TEST_F(Touch, PinchOnAZoomableRootFollowsTheFingers) {
  makeRoot(1.0f, 2.0f);
  std::vector<std::pair<int, int>> asked;
  root->requestResize = [&](int w, int h) { asked.emplace_back(w, h); };
  down(1, 400, 300);
  down(2, 450, 300);
  move(2, 500, 300);  // twice the distance
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), std::make_pair(1800, 1320));
}

// Once a pinch has started, the finger left behind sends nothing until every finger is up. A fresh
// touch 1000 ms later then behaves normally again.
TEST_F(Touch, AfterAPinchTheRemainingFingerIsIgnoredUntilAllAreUp) {
  Probe* pad = control("pad", {0, 0, 900, 660});
  down(1, 400, 300);
  down(2, 500, 300);
  up(2, 500, 300);
  move(1, 300, 300);
  up(1, 300, 300);
  EXPECT_EQ(pad->pointers.size(), 2u);  // the press and its cancelling release
  clock.advance(1000);
  down(3, 100, 100);
  move(3, 120, 100);
  up(3, 120, 100);
  EXPECT_EQ(kinds(*pad), (std::vector<int32_t>{kPointerPress, kPointerRelease, kPointerPress,
                                               kPointerMove, kPointerRelease}));
}

// A move or end for finger 7, which never began, does nothing. A second begin for finger 1 adds no
// second touch and sends no second press.
TEST_F(Touch, UnknownFingersAndRepeatedBeginsAreIgnored) {
  Probe* pad = control("pad", {0, 0, 900, 660});
  move(7, 10, 10);
  up(7, 10, 10);
  down(1, 100, 100);
  down(1, 200, 200);
  EXPECT_EQ(root->touches.size(), 1u);
  EXPECT_EQ(pad->pointers.size(), 1u);
}

}  // namespace
}  // namespace vexo
