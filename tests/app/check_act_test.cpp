// The check box and the action button through a Root.
#include "app/widgets/act.h"
#include "app/widgets/check.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vexo::testing::pixelAt;
using vexospende::ui::Act;
using vexospende::ui::Check;

// The click at (300, 590) lies inside the box's rectangle, so it focuses and ticks it. Enter and
// Space then flip it twice more, so the callback sees true, false, true from a start of false.
// Left is no toggle key, so the count stays at three.
TEST(CheckTest, PressEnterAndSpaceToggle) {
    vexospende::testing::WidgetHarness harness;
    std::vector<bool> toggles;
    Check* check = harness.place(std::make_unique<Check>("consent", "I agree", false,
                                                         [&](bool on) { toggles.push_back(on); }),
                                 {16.0f, 582.0f, 640.0f, 30.0f});
    harness.click(300.0f, 590.0f);
    EXPECT_TRUE(check->isFocused());
    harness.key(vexo::kHostKeyEnter);
    harness.spaceBar(); // the blank that follows the Space key changes nothing
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(check->ticked);
    harness.key(vexo::kHostKeyLeft);
    EXPECT_EQ(toggles.size(), 3u);
}

TEST(CheckTest, DrawsTheTickOnlyWhileTicked) {
    vexospende::testing::WidgetHarness harness;
    // The box starts ticked and has no callback, so painting alone must show the tick.
    Check* check = harness.place(std::make_unique<Check>("c", "Label", true, nullptr), {20.0f, 20.0f, 200.0f, 30.0f});
    vexospende::testing::TextRecorder recorder;
    const vexo::gfx::Image ticked = harness.paint();
    // (10, 21) is the corner of the tick, (6, 8) dark well outside it.
    EXPECT_EQ(pixelAt(ticked, 30, 41), 0xff7dffa8u);
    EXPECT_EQ(pixelAt(ticked, 26, 28), 0xff0c1210u);
    ASSERT_NE(recorder.find("Label"), nullptr);
    check->ticked = false;
    const vexo::gfx::Image clear = harness.paint();
    // With the box cleared, the tick corner shows the same dark colour as the point outside the
    // tick in the ticked frame.
    EXPECT_EQ(pixelAt(clear, 30, 41), 0xff0c1210u);
    // Accessibility reports the cleared state as the value "off".
    EXPECT_EQ(check->access().value, "off");
    EXPECT_EQ(check->access().role, vexo::kRoleToggle);
}

// Each test gets a fresh harness with one Act at (684, 576), 200 by 40, and a counter that the
// click callback bumps. Every press at (700, 590) lies inside the Act.
class ActTest : public ::testing::Test {
protected:
    void SetUp() override {
        act = harness.place(std::make_unique<Act>("Start", [this] { ++clicks; }), {684.0f, 576.0f, 200.0f, 40.0f});
    }

    vexo::gfx::Image paint() { return harness.paint(); }

    vexospende::testing::WidgetHarness harness;
    Act* act = nullptr;
    int clicks = 0;
};

// A click counts only on release inside. The second press is released at (10, 10), outside, which
// clears the pressed flag without a click. Enter then clicks without the pointer.
TEST_F(ActTest, ClicksOnReleaseInsideWithOnePressedFlag) {
    harness.press(700.0f, 590.0f);
    EXPECT_TRUE(act->pressed);
    harness.release(700.0f, 590.0f);
    EXPECT_FALSE(act->pressed);
    EXPECT_EQ(clicks, 1);

    harness.press(700.0f, 590.0f);
    harness.move(10.0f, 10.0f);
    harness.release(10.0f, 10.0f);
    EXPECT_FALSE(act->pressed);
    EXPECT_EQ(clicks, 1);

    harness.key(vexo::kHostKeyEnter);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ActTest, RepaintsAfterEveryPointerEvent) {
    harness.press(700.0f, 590.0f);
    // Damage is cleared after the press, so only the move can mark the Act for repaint.
    harness.clearDamage();
    harness.move(710.0f, 590.0f); // the button ignores moves, the Act still repaints
    EXPECT_TRUE(harness.damaged(*act));
}

// The caption change shows only in the drawn text. Label and tooltip keep the name the Act was
// made with.
TEST_F(ActTest, PaintsRaisedPressedAndDisabledFaces) {
    vexospende::testing::TextRecorder recorder;
    act->caption = "Next step";
    vexo::gfx::Image frame = paint();
    EXPECT_EQ(pixelAt(frame, 700, 586), 0xff2c3a33u);
    EXPECT_EQ(pixelAt(frame, 780, 614), 0xff7dffa8u); // the mark, 3 units above the foot
    ASSERT_NE(recorder.find("Next step"), nullptr);
    EXPECT_EQ(recorder.find("Next step")->colour, 0xffe8e6dfu);
    EXPECT_EQ(act->label, "Start");
    EXPECT_EQ(act->tooltip(), "Start");

    // Setting the flag directly gives the pressed face without any pointer event; face, mark and
    // caption take the inverted colours.
    act->pressed = true;
    frame = paint();
    EXPECT_EQ(pixelAt(frame, 700, 586), 0xff79c7a3u);
    EXPECT_EQ(pixelAt(frame, 780, 614), 0xff1b1e24u);
    EXPECT_EQ(recorder.find("Next step")->colour, 0xff1b1e24u);

    act->pressed = false;
    act->setEnabled(false);
    frame = paint();
    // 684 + 100 is the middle of the top edge, where the outline is drawn.
    EXPECT_EQ(pixelAt(frame, 684 + 100, 576), 0xff3a3f4bu); // outline
    EXPECT_EQ(pixelAt(frame, 700, 586), 0xff1b1e24u);       // hollow face
    EXPECT_EQ(recorder.find("Next step")->colour, 0xff8e8b83u);
}

// A disabled Act ignores a full click inside it, while access still reports a push button named
// Start.
TEST_F(ActTest, DisabledActIsNotClicked) {
    act->setEnabled(false);
    harness.click(700.0f, 590.0f);
    EXPECT_EQ(clicks, 0);
    const vexo::AccessInfo info = act->access();
    EXPECT_EQ(info.role, vexo::kRolePushButton);
    EXPECT_EQ(info.name, "Start");
}

} // namespace
