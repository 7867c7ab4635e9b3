// The segmented choice through a Root: pointer and keys, and what it paints.
#include "app/widgets/segmented.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

namespace {

using vexospende::ui::Segmented;

// Places a two-option choice at x 16 to 316 and y 106 to 142. Every onChange index is recorded in
// changes.
class SegmentedTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<Segmented>();
        made->options = {"Readable", "JSON"};
        made->onChange = [this](int i) { changes.push_back(i); };
        // The harness takes ownership of the widget; choice only points at it.
        choice = harness.place(std::move(made), {16.0f, 106.0f, 300.0f, 36.0f});
    }

    vexospende::testing::WidgetHarness harness;
    Segmented* choice = nullptr;
    std::vector<int> changes;
};

// A click at x 250 falls in the second of the two 150-pixel cells and also gives focus. The
// repeated click and the Right key at the last cell report nothing, so only Left adds a second
// change.
TEST_F(SegmentedTest, PointerAndKeysChooseAndReportOnlyChanges) {
    harness.focus(choice);
    harness.key(vexo::kHostKeyLeft);
    EXPECT_TRUE(changes.empty());
    harness.click(250.0f, 120.0f);
    EXPECT_TRUE(choice->isFocused());
    harness.click(250.0f, 120.0f);
    harness.key(vexo::kHostKeyRight);
    harness.key(vexo::kHostKeyLeft);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(choice->selected, 0);
    // Up and pointer release are left unhandled.
    EXPECT_FALSE(choice->onKey({vexo::kKeyUp}));
    EXPECT_FALSE(choice->onPointer({vexo::kPointerRelease, 10.0f, 10.0f}));
}

// Each case first sets the opposite selection, so the press must set the expected index itself.
// Far positions clamp to the nearest cell, while positions beyond the int range and NaN fall to
// the first cell.
TEST_F(SegmentedTest, PressesBesideTheCellsAreClampedAndUnreadablePositionsPickTheFirst) {
    struct Case {
        const char* name;
        float x;
        int selected;
    };
    const Case cases[] = {
        {"right of the last cell", 400.0f, 1},
        {"left of the first cell", -400.0f, 0},
        {"beyond the int range", 1e12f, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choice->selected = 1 - c.selected;
        EXPECT_TRUE(choice->onPointer({vexo::kPointerPress, c.x, 10.0f}));
        EXPECT_EQ(choice->selected, c.selected);
    }
}

// With no options, a press is refused and a key is consumed, but nothing is chosen: selected stays
// -1 and the accessible value is empty.
TEST_F(SegmentedTest, WithoutOptionsKeysChooseNothing) {
    choice->options.clear();
    EXPECT_FALSE(choice->onPointer({vexo::kPointerPress, 10.0f, 10.0f}));
    EXPECT_TRUE(choice->onKey({vexo::kKeyRight}));
    EXPECT_EQ(choice->selected, -1);
    EXPECT_EQ(choice->access().value, "");
}

// The recorder must exist before paint so that it captures the drawn text. Row 140 lies in the
// last two rows of the 36-pixel-high widget.
TEST_F(SegmentedTest, PaintsTheChosenOptionRaised) {
    choice->selected = 1;
    vexospende::testing::TextRecorder recorder;
    const vexo::gfx::Image frame = harness.paint();
    EXPECT_EQ(vexo::testing::pixelAt(frame, 20, 110), 0xff23262eu);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 200, 110), 0xff2c3a33u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 240, 106 + 34), 0xff7dffa8u);
    EXPECT_EQ(recorder.find("JSON")->colour, 0xffe8e6dfu);
    EXPECT_EQ(recorder.find("Readable")->colour, 0xffb9b6adu);
    EXPECT_EQ(choice->access().value, "JSON");
}

} // namespace
