// The step tabs: which segments react and how each is drawn.
#include "app/widgets/step_bar.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vexospende::ui::StepBar;

// Fixture with three labels and current step 1, so index 0 is done, 1 is current and 2 is coming.
// Each index passed to onSelect is appended to `selected`. The bar spans y 58 to 94 and x 0 to
// 900, so a click at y 70 lands inside it.
class StepBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<StepBar>();
        made->labels = {"Device", "Capture", "Send"};
        made->current = 1;
        made->onSelect = [this](int i) { selected.push_back(i); };
        bar = harness.place(std::move(made), {0.0f, 58.0f, 900.0f, 36.0f});
    }

    vexospende::testing::WidgetHarness harness;
    StepBar* bar = nullptr;
    std::vector<int> selected;
};

// Of the clicks at x 100, 450 and 800, only the first reaches onSelect, which means only a step
// before the current one reacts. Direct onPointer calls return false for the current step, for a
// point left of the bar, for a release, and for a press on a done step once onSelect is empty.
TEST_F(StepBarTest, OnlyEarlierSegmentsReact) {
    harness.click(100.0f, 70.0f);
    harness.click(450.0f, 70.0f);
    harness.click(800.0f, 70.0f);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_FALSE(bar->onPointer({vexo::kPointerPress, 450.0f, 10.0f}));
    EXPECT_FALSE(bar->onPointer({vexo::kPointerPress, -400.0f, 10.0f}));
    EXPECT_FALSE(bar->onPointer({vexo::kPointerRelease, 100.0f, 10.0f}));
    bar->onSelect = {};
    EXPECT_FALSE(bar->onPointer({vexo::kPointerPress, 100.0f, 10.0f}));
}

TEST_F(StepBarTest, PaintsDoneCurrentAndComingSteps) {
    vexospende::testing::TextRecorder recorder;
    const vexo::gfx::Image frame = harness.paint();
    ASSERT_NE(recorder.find("1  DEVICE"), nullptr);
    EXPECT_EQ(recorder.find("1  DEVICE")->colour, 0xff79c7a3u);
    EXPECT_EQ(recorder.find("2  CAPTURE")->colour, 0xffe8e6dfu);
    EXPECT_EQ(recorder.find("3  SEND")->colour, 0xffb9b6adu);
    // The row 5 pixels above the bar's bottom edge is 58 + 36 - 5 = 89. It is sampled at x 150,
    // 450 and 750, once in each segment.
    const int barY = 58 + 36 - 5;
    EXPECT_EQ(vexo::testing::pixelAt(frame, 150, barY), 0xff79c7a3u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 450, barY), 0xff7dffa8u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 750, barY), 0xff1b1e24u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 450, 63), 0xff23262eu); // the current tab's face
    EXPECT_EQ(vexo::testing::pixelAt(frame, 450, 93), 0xff3a3f4bu); // the rule
    EXPECT_EQ(bar->access().value, "Capture");
    // When current is past the last index, access() reports an empty value instead of a label.
    bar->current = 3;
    EXPECT_EQ(bar->access().value, "");
}

} // namespace
