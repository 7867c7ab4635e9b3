// The progress bar: the bar for a value, the moving segment without one, and its tick.
#include "app/widgets/progress.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using vexo::testing::pixelAt;
using vexospende::ui::Progress;

constexpr std::uint32_t kWell = 0xff0c1210;
constexpr std::uint32_t kBar = 0xff7dffa8;
constexpr std::uint32_t kSegment = 0xff79c7a3;

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        progress = harness.place(std::make_unique<Progress>(), {16.0f, 600.0f, 400.0f, 8.0f});
        progress->activeSource = [this] { return active; };
        progress->valueSource = [this] { return value; };
    }

    // The first and last x (root units) along the middle row that are mostly green: the bar
    // or the segment, not the dark track.
    std::pair<int, int> litSpan() {
        const vexo::gfx::Image frame = harness.paint();
        int first = -1;
        int last = -1;
        for (int x = 16; x < 416; ++x) {
            if (((pixelAt(frame, x, 604) >> 8) & 0xff) > 0x80) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return {first, last};
    }

    vexospende::testing::WidgetHarness harness;
    Progress* progress = nullptr;
    bool active = true;
    double value = 0.0;
};

TEST_F(ProgressTest, BarForAValue) {
    struct Case {
        const char* name;
        double value;
        int first, last;
    };
    // The bar starts one unit in; it is at least 6 wide, at most 398.
    const Case cases[] = {
        {"zero still shows a round start", 0.0, 17, 22},
        {"a half", 0.5, 17, 215},
        {"above one is full", 1.5, 17, 414},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = c.value;
        const auto [first, last] = litSpan();
        EXPECT_EQ(first, c.first);
        EXPECT_NEAR(last, c.last, 1);
    }
    EXPECT_EQ(pixelAt(harness.paint(), 100, 604), kBar);
}

TEST_F(ProgressTest, MovingSegmentWithoutAValue) {
    for (const double none : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        value = none;
        progress->phase = 0.5f;
        const auto [first, last] = litSpan();
        // A quarter of the width, at half of the free run: x from 16 + 150.
        EXPECT_NEAR(first, 166, 1);
        EXPECT_NEAR(last, 265, 1);
        EXPECT_EQ(pixelAt(harness.paint(), 216, 604), kSegment);
    }
    progress->valueSource = {};
    progress->phase = 0.0f;
    EXPECT_NEAR(litSpan().first, 16, 1);
}

TEST_F(ProgressTest, InactiveShowsTheEmptyTrack) {
    active = false;
    value = 1.0;
    EXPECT_EQ(litSpan().first, -1);
    EXPECT_EQ(pixelAt(harness.paint(), 100, 604), kWell);
}

TEST_F(ProgressTest, TickSweepsAndRepaintsOnlyWhileActive) {
    harness.clearDamage();
    progress->tick(1000.0);
    EXPECT_NEAR(progress->phase, 0.6f, 1e-5f);
    EXPECT_TRUE(harness.damaged(*progress));
    progress->tick(1000.0);
    EXPECT_NEAR(progress->phase, 0.2f, 1e-5f);
    progress->tick(-500.0);
    EXPECT_NEAR(progress->phase, 0.9f, 1e-5f);
    progress->tick(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(progress->phase, 0.0f);
    active = false;
    harness.clearDamage();
    progress->tick(16.0);
    EXPECT_FALSE(harness.damaged(*progress));
    EXPECT_EQ(progress->access().role, vexo::kRoleProgress);
}

} // namespace
