// Every wizard widget in its typical states on one dark page, painted at scale 1 and 2 into
// gallery_1x.png and gallery_2x.png in the test output folder, for looking at.
#include "app/widgets/act.h"
#include "app/widgets/check.h"
#include "app/widgets/chips.h"
#include "app/widgets/device_list.h"
#include "app/widgets/header.h"
#include "app/widgets/input.h"
#include "app/widgets/progress.h"
#include "app/widgets/segmented.h"
#include "app/widgets/step_bar.h"
#include "app/widgets/stepper.h"
#include "app/widgets/text_pane.h"
#include "app/widgets/words.h"
#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vexospende::ui;

// Wraps a fixed string in a text source for Words; the lambda captures the string by value, so it
// keeps its own copy after the argument is gone, and the other arguments go to the Words
// constructor in the same order.
std::unique_ptr<Words> words(std::string text, float size, int tone, bool bold, bool wrap) {
    return std::make_unique<Words>([text] { return text; }, size, tone, bold, wrap);
}

// Every rectangle is in root coordinates on the 900-wide page, and the pixel probes in the test
// below depend on them: for example, (40, 186) falls inside the device list at y 132 to 282, and
// (490, 645) falls inside the disabled button at x 474 to 674.
void buildGallery(vexospende::testing::WidgetHarness& g) {
    g.place(std::make_unique<Header>(), {0, 0, 900, 56});
    auto steps = std::make_unique<StepBar>();
    steps->labels = {"Device", "Capture", "Send"};
    steps->current = 1;
    g.place(std::move(steps), {0, 58, 900, 36});

    // Device: a list with a choice, an empty list, three fields and the two check boxes.
    g.place(words("MIDI device", 14, 1, false, false), {16, 106, 410, 22});
    // names and available run in parallel, one flag per name in the same order, so only the third
    // device is marked unavailable.
    auto list = std::make_unique<DeviceList>();
    list->names = {"Pad Controller", "Keystation 49", "Loop Station (2)", "Virtual Port"};
    list->available = {true, true, false, true};
    // selected is matched by name, not by position, so it must equal one of the entries in names
    // exactly.
    list->selected = "Keystation 49";
    list->hint = "Opened: Keystation 49";
    g.place(std::move(list), {16, 132, 410, 150});
    // With no names, only emptyText is set, so this list paints its empty state.
    auto empty = std::make_unique<DeviceList>();
    empty->emptyText = "Connect your controller. It is detected as soon as it is plugged in.";
    g.place(std::move(empty), {16, 290, 410, 64});

    g.place(words("Device name (as it should be listed)", 14, 1, false, false), {446, 106, 438, 22});
    auto name = std::make_unique<Input>("name", "");
    name->text = "Keystation 49 MK3";
    // With anchor 11 and caret 17 on the 17-byte text, bytes 11 to 17, "49 MK3", are selected and
    // the caret sits at the end.
    name->anchor = 11;
    name->caret = 17;
    // place hands ownership to the harness and returns a raw pointer, which is kept so that this
    // field can be focused after everything else is placed.
    Input* focused = g.place(std::move(name), {446, 132, 438, 36});
    g.place(words("Firmware version (optional)", 14, 1, false, false), {446, 178, 438, 22});
    auto firmware = std::make_unique<Input>("firmware", "for example 1.2.0");
    g.place(std::move(firmware), {446, 204, 210, 36});
    auto checked = std::make_unique<Input>("mode", "");
    checked->text = "Preset 3";
    // A validator returning a positive verdict gets the valid border, as the border cases in
    // input_test check.
    checked->validate = [] { return 1; };
    g.place(std::move(checked), {666, 204, 105, 36});
    auto wrong = std::make_unique<Input>("bad", "");
    wrong->text = "??";
    // A negative verdict gets the invalid border.
    wrong->validate = [] { return -1; };
    g.place(std::move(wrong), {779, 204, 105, 36});
    g.place(std::make_unique<Check>("factory", "The device is in factory state.", true, nullptr), {446, 252, 438, 30});
    g.place(std::make_unique<Check>("consent", "I agree that my data is used as described.", false, nullptr),
            {446, 288, 438, 30});
    g.place(words("Privacy", 14, 2, true, false), {446, 326, 438, 22});

    // Capture: stepper, found line, chips with a highlight and overflow, hints in every tone.
    g.place(words("Step 1 of 5: Knobs", 17, 0, true, false), {16, 370, 868, 26});
    g.place(words("Turn each knob briefly back and forth, one after another. It is counted as soon as its "
                  "first value arrives.",
                  14, 1, false, true),
            {16, 400, 560, 44});
    g.place(words("How many does the device have?", 14, 1, false, false), {16, 458, 330, 24});
    g.place(std::make_unique<Stepper>(8, 0, 64), {300, 450, 150, 38});
    g.place(words("Found: 16 of 8", 14, 2, true, false), {470, 458, 200, 24});
    auto chips = std::make_unique<Chips>();
    // Sixteen entries, CC 20 to CC 35; only i == 5, which is CC 25, gets the longer second line.
    for (int i = 0; i < 16; ++i) {
        chips->entries.push_back({"CC " + std::to_string(20 + i), i == 5 ? "channel 1 - endless" : "channel 1"});
    }
    // highlight picks an entry by index, here the third, CC 22, and overflow is text shown beside
    // the chips.
    chips->highlight = 2;
    chips->overflow = "+3";
    g.place(std::move(chips), {16, 500, 868, 100});
    g.place(words("Last message: CC 74 = 127 (channel 1)", 13, 1, false, false), {16, 606, 440, 22});
    g.place(words("Warning: the input could not be opened.", 13, 3, false, false), {456, 606, 428, 22});

    // Buttons: raised, pressed and disabled.
    g.place(std::make_unique<Act>("Back", nullptr), {16, 636, 150, 40});
    auto pressed = std::make_unique<Act>("Do this step again", nullptr);
    // pressed is set directly, without any pointer event, so the button paints in its pressed
    // state.
    pressed->pressed = true;
    g.place(std::move(pressed), {264, 636, 200, 40});
    Act* disabled = g.place(std::make_unique<Act>("Skip this step", nullptr), {474, 636, 200, 40});
    // The button is disabled after placing, through setEnabled rather than a field.
    disabled->setEnabled(false);
    g.place(std::make_unique<Act>("Next step", nullptr), {684, 636, 200, 40});

    // Send: choice, total, the report pane scrolled into its middle, the status line.
    auto format = std::make_unique<Segmented>();
    format->options = {"Readable", "JSON"};
    g.place(std::move(format), {16, 696, 300, 36});
    g.place(words("16 controls found", 14, 1, false, false), {340, 704, 544, 24});
    auto pane = std::make_unique<TextPane>();
    pane->text = "Controller donation\n\nDevice: Keystation 49 MK3\nFirmware: (not given)\n"
                 "Mode: Preset 3\nFactory state: yes\n\nKnobs (8 expected, 8 found)\n";
    for (int i = 0; i < 8; ++i) {
        pane->text += "  CC " + std::to_string(20 + i) + "  channel 1  values 0 to 127, 14 messages\n";
    }
    pane->text += "A long line that wraps at its last blank before the right edge of the pane, so that the "
                  "rest of it continues on the next line of the preview.\n";
    // The pane is scrolled 38 units down, so its first lines are out of view and the middle shows.
    pane->scroll = 38.0f;
    g.place(std::move(pane), {16, 742, 868, 150});
    g.place(words("The mail program could not be opened. Save the file and attach it to a mail.", 14, 4, false,
                  true),
            {16, 900, 868, 22});

    // Progress: a value, the moving segment, and the empty track.
    auto bar = std::make_unique<Progress>();
    // Three bars: a fixed value of 0.4, a value of -1 with a phase for the moving segment, and one
    // with no sources at all for the empty track.
    bar->activeSource = [] { return true; };
    bar->valueSource = [] { return 0.4; };
    g.place(std::move(bar), {16, 934, 280, 8});
    auto moving = std::make_unique<Progress>();
    moving->activeSource = [] { return true; };
    moving->valueSource = [] { return -1.0; };
    moving->phase = 0.3f;
    g.place(std::move(moving), {310, 934, 280, 8});
    g.place(std::make_unique<Progress>(), {604, 934, 280, 8});
    g.place(words("Nothing is sent by this program. Your mail program only opens when you press the button.", 13,
                  1, false, false),
            {16, 950, 868, 22});

    // Focusing last makes the name field with its selection the focused widget when the frame is
    // painted.
    g.focus(focused);
}

// Each scale builds a fresh harness and gallery, so no state carries from the first pass into the
// second.
TEST(Gallery, PaintsEveryWidgetAtScaleOneAndTwo) {
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        vexospende::testing::WidgetHarness g({900.0f, 980.0f});
        buildGallery(g);
        // The harness is laid out in 900 by 980 units; paint(scale) renders it at that scale, so
        // the image at scale 2 is twice as large in each direction.
        const vexo::gfx::Image frame = g.paint(scale);
        ASSERT_FALSE(frame.empty());
        const std::string name = scale == 1.0f ? "gallery_1x.png" : "gallery_2x.png";
        EXPECT_TRUE(vexo::testing::writePng(frame, vexo::testing::outputPath(name)));
        // Converts page units to image pixels by multiplying by the scale and truncating; at scale
        // 2, (40, 186) reads pixel (80, 372).
        const auto at = [&](float x, float y) {
            return vexo::testing::pixelAt(frame, static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_EQ(at(450, 100), 0xff1b1e24u); // page background between the frame and the steps
        EXPECT_EQ(at(40, 186), 0xff2c3a33u);  // the chosen device row
        EXPECT_EQ(at(20, 640), 0xff2c3a33u);  // a raised button
        EXPECT_EQ(at(270, 640), 0xff79c7a3u); // the pressed button
        EXPECT_EQ(at(490, 645), 0xff1b1e24u); // inside the disabled outline
    }
}

} // namespace
