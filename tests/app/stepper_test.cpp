// The spinner through a Root: steps by keys and buttons, held at its bounds.
#include "app/widgets/stepper.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using vexospende::ui::Stepper;

// Fixture with a Stepper that starts at 8 and runs from 0 to 64, placed over x 352 to 502 and y
// 190 to 228. Each value passed to onChange is appended to `changes`.
class StepperTest : public ::testing::Test {
protected:
    void SetUp() override {
        stepper = harness.place(std::make_unique<Stepper>(8, 0, 64), {352.0f, 190.0f, 150.0f, 38.0f});
        stepper->onChange = [this](int v) { changes.push_back(v); };
    }

    vexospende::testing::WidgetHarness harness;
    Stepper* stepper = nullptr;
    std::vector<int> changes;
};

// The click on the minus button also focuses the stepper, so the arrow keys that follow reach it.
// Minus gives 7 and plus gives 8, then Up and Right step to 9 and 10, and Down and Left step back
// to 9 and 8.
TEST_F(StepperTest, KeysAndButtonsStepByOne) {
    harness.click(360.0f, 200.0f); // minus
    EXPECT_TRUE(stepper->isFocused());
    harness.click(495.0f, 200.0f); // plus
    harness.key(vexo::kHostKeyUp);
    harness.key(vexo::kHostKeyRight);
    harness.key(vexo::kHostKeyDown);
    harness.key(vexo::kHostKeyLeft);
    EXPECT_EQ(changes, (std::vector<int>{7, 8, 9, 10, 9, 8}));
    harness.clearDamage();
    harness.click(427.0f, 200.0f); // the value well: nothing, not even a repaint
    EXPECT_FALSE(harness.damaged(*stepper));
    EXPECT_EQ(stepper->value, 8);
}

// A step at a bound still repaints but leaves the value and calls no onChange: Up at 64 stays at
// 64, and minus at 0 stays at 0. Assigning `value` directly calls no onChange either, since
// `changes` stays empty.
TEST_F(StepperTest, HeldAtItsBoundsWithARepaintButNoChange) {
    stepper->value = 64;
    harness.focus(stepper);
    harness.clearDamage();
    harness.key(vexo::kHostKeyUp);
    EXPECT_TRUE(harness.damaged(*stepper));
    EXPECT_EQ(stepper->value, 64);
    stepper->value = 0;
    harness.clearDamage();
    harness.click(360.0f, 200.0f);
    EXPECT_TRUE(harness.damaged(*stepper));
    EXPECT_EQ(stepper->value, 0);
    EXPECT_TRUE(changes.empty());
}

// change() keeps the result inside minimum..maximum. A value outside the range lands on the
// nearest bound whichever way it steps. With minimum 10 above maximum 5, a value of 3 stepped down
// by 1 ends at 5. At INT_MAX and INT_MIN a further step stays where it is instead of wrapping
// around.
TEST_F(StepperTest, OutOfRangeValuesAreBroughtBack) {
    struct Case {
        const char* name;
        int value, minimum, maximum, delta, result;
    };
    const Case cases[] = {
        {"above the maximum steps down to it", 90, 0, 64, -1, 64},
        {"above the maximum steps up to it", 90, 0, 64, 1, 64},
        {"below the minimum steps up to it", -5, 0, 64, 1, 0},
        {"minimum above maximum", 3, 10, 5, -1, 5},
        {"at the top of the int range", INT_MAX, 0, INT_MAX, 1, INT_MAX},
        {"at the bottom of the int range", INT_MIN, INT_MIN, 0, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built outside the harness, so no onChange is attached and only the value is checked.
        Stepper s(c.value, c.minimum, c.maximum);
        s.change(c.delta);
        EXPECT_EQ(s.value, c.result);
    }
}

// The value is drawn as the text "8" at size 15. The minus sign is sampled 19 pixels in from the
// top-left corner, and the plus sign's upright 19 pixels in from the right edge and 13 down.
// access() exposes the value as text with the spin-button role.
TEST_F(StepperTest, PaintsButtonsAndValue) {
    vexospende::testing::TextRecorder recorder;
    const vexo::gfx::Image frame = harness.paint();
    ASSERT_NE(recorder.find("8"), nullptr);
    EXPECT_FLOAT_EQ(recorder.find("8")->size, 15.0f);
    EXPECT_EQ(vexo::testing::pixelAt(frame, 356, 194), 0xff2c3a33u);    // minus button
    EXPECT_EQ(vexo::testing::pixelAt(frame, 352 + 19, 190 + 19), 0xffe8e6dfu); // minus sign
    EXPECT_EQ(vexo::testing::pixelAt(frame, 502 - 19, 190 + 13), 0xffe8e6dfu); // plus sign, upright
    EXPECT_EQ(vexo::testing::pixelAt(frame, 400, 194), 0xff0c1210u);    // the value well
    EXPECT_EQ(stepper->access().value, "8");
    EXPECT_EQ(stepper->access().role, vexo::kRoleSpinButton);
}

} // namespace
