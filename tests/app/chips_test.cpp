// The chip grid: how many chips fit, the overflow cell and the highlighted chip.
#include "app/widgets/chips.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexospende::ui::Chips;

// One grid layout: entries is how many chips are added, chipsShown how many "CC " labels must be
// drawn, and overflowShown whether the overflow text must appear.
struct GridCase {
    const char* name;
    vexo::Rect rect;
    int entries;
    int chipsShown;
    bool overflowShown;
};

class ChipsGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ChipsGrid, ShowsWhatFits) {
    const GridCase& c = GetParam();
    vexospende::testing::WidgetHarness harness;
    auto made = std::make_unique<Chips>();
    for (int i = 0; i < c.entries; ++i) {
        made->entries.push_back({"CC " + std::to_string(i), "channel 1"});
    }
    // The overflow text is set even when nothing overflows, and below 27 entries it carries a
    // negative count. The test looks up exactly this string, so only whether it is drawn matters.
    made->overflow = "+" + std::to_string(c.entries - 27);
    harness.place(std::move(made), c.rect);
    vexospende::testing::TextRecorder recorder;
    harness.paint();
    int labels = 0;
    for (const auto& drawn : recorder.texts) {
        // rfind at position 0 tests for the "CC " prefix, so the "channel 1" sublabels are not
        // counted.
        labels += drawn.text.rfind("CC ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(labels, c.chipsShown);
    const vexo::TextDrawInfo* overflow = recorder.find("+" + std::to_string(c.entries - 27));
    EXPECT_EQ(overflow != nullptr, c.overflowShown);
    // Placement is checked only for the wide grid. With the pitches expected here, 112 across and
    // 54 down, 868 by 244 holds seven columns and four rows. The 28th cell, which holds the
    // overflow, is column 6 of row 3, counting from zero. 52 is the offset of its text's centre
    // and 28 that of its text's foot.
    if (overflow != nullptr && c.rect.w > 800.0f) {
        // The 28th cell: column 6, row 3.
        EXPECT_NEAR(overflow->bounds.x + overflow->bounds.w / 2.0f, c.rect.x + 112.0f * 6 + 52.0f, 2.0f);
        EXPECT_NEAR(overflow->bounds.y + overflow->bounds.h, c.rect.y + 54.0f * 3 + 28.0f, 2.0f);
    }
}

// The 100 by 40 rectangle holds one cell: two entries give it to the overflow, one entry to the
// chip.
const GridCase kGridCases[] = {
    {"TwentyEightFit", {16.0f, 242.0f, 868.0f, 244.0f}, 28, 28, false},
    {"ThirtyOverflow", {16.0f, 242.0f, 868.0f, 244.0f}, 30, 27, true},
    {"OneCellTwoEntries", {16.0f, 242.0f, 100.0f, 40.0f}, 2, 0, true},
    {"OneCellOneEntry", {16.0f, 242.0f, 100.0f, 40.0f}, 1, 1, false},
    {"None", {16.0f, 242.0f, 868.0f, 244.0f}, 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Entries, ChipsGrid, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

// highlight counts from zero, so the second chip, 112 units to the right, gets the accent face and
// dark text. Access reports it as "2".
TEST(ChipsPaint, HighlightsOneChip) {
    vexospende::testing::WidgetHarness harness;
    auto made = std::make_unique<Chips>();
    made->entries = {{"CC 1", "channel 1"}, {"CC 2", "channel 1 - endless"}};
    made->highlight = 1;
    Chips* chips = harness.place(std::move(made), {16.0f, 242.0f, 868.0f, 244.0f});
    vexospende::testing::TextRecorder recorder;
    const vexo::gfx::Image frame = harness.paint();
    EXPECT_EQ(vexo::testing::pixelAt(frame, 16 + 4, 242 + 4), 0xff23262eu);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 16 + 112 + 4, 242 + 4), 0xff79c7a3u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 16 + 50, 242 + 43), 0xff7dffa8u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 16 + 112 + 50, 242 + 43), 0xff1b1e24u);
    EXPECT_EQ(recorder.find("CC 2")->colour, 0xff1b1e24u);
    EXPECT_EQ(recorder.find("channel 1")->colour, 0xffb9b6adu);
    EXPECT_EQ(chips->access().value, "2");
    EXPECT_EQ(chips->access().role, vexo::kRoleList);
}

} // namespace
