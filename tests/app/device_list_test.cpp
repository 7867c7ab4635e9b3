// The device list through a Root: keys, wheel and presses, and what it paints.
#include "app/widgets/device_list.h"

#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using vexospende::ui::DeviceList;

// The list's top-left corner; pointer positions below are given as offsets from it.
constexpr float kLeft = 16.0f;
constexpr float kTop = 132.0f;

class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = harness.place(std::make_unique<DeviceList>(), {kLeft, kTop, 410.0f, 150.0f});
        list->onSelect = [this](const std::string& name) { chosen.push_back(name); };
    }

    // Both vectors are refilled together so they stay the same length. Names run Input 1 to Input
    // count, and inputs at even indices (Input 1, Input 3, ...) are available.
    void fill(int count) {
        list->names.clear();
        list->available.clear();
        for (int i = 0; i < count; ++i) {
            list->names.push_back("Input " + std::to_string(i + 1));
            list->available.push_back(i % 2 == 0);
        }
    }

    vexospende::testing::WidgetHarness harness;
    DeviceList* list = nullptr;
    std::vector<std::string> chosen;
};

// Without a selection, Down and Up both pick the last name, and a key that cannot move further
// reports the same name again. A selection not in the list counts as none, so the first Up after
// "gone" gives Input 3 again.
TEST_F(DeviceListTest, UpAndDownFromNoSelectionPickTheLastName) {
    fill(3);
    // Three rows of 30 end 90 units down, so 140 is below them.
    harness.click(kLeft + 100.0f, kTop + 140.0f); // focuses; below the rows, picks nothing
    EXPECT_TRUE(list->isFocused());
    EXPECT_TRUE(chosen.empty());
    harness.key(vexo::kHostKeyDown);
    harness.key(vexo::kHostKeyDown);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Input 3", "Input 3"}));
    list->selected = "gone";
    harness.key(vexo::kHostKeyUp);
    harness.key(vexo::kHostKeyUp);
    harness.key(vexo::kHostKeyUp);
    harness.key(vexo::kHostKeyUp);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Input 3", "Input 3", "Input 3", "Input 2", "Input 1", "Input 1"}));
    EXPECT_EQ(list->selected, "Input 1");
}

// Only one of the two keys reaches the root's key hook. The list takes the other itself and
// reports no choice.
TEST_F(DeviceListTest, KeysOnAnEmptyListAreTakenAndChangeNothing) {
    int unhandled = 0;
    harness.root->keyHook = [&](const vexo::KeyEvent&) { ++unhandled; };
    harness.focus(list);
    harness.key(vexo::kHostKeyDown);
    harness.key(vexo::kHostKeyLeft);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(unhandled, 1);
}

// One wheel step of -1 scrolls one 30-unit row. Scrolling is clamped between 0 and the rows'
// height less the list's height: 300 - 150 = 150 for ten rows, and 0 for three rows, whose 90
// units fit. A NaN step resets the scroll to 0.
TEST_F(DeviceListTest, WheelScrollsWithinTheRows) {
    fill(10);
    harness.wheel(kLeft + 50.0f, kTop + 50.0f, -1.0f);
    EXPECT_FLOAT_EQ(list->scroll, 30.0f);
    for (int i = 0; i < 6; ++i) {
        harness.wheel(kLeft + 50.0f, kTop + 50.0f, -1.0f);
    }
    EXPECT_FLOAT_EQ(list->scroll, 150.0f); // 10 rows of 30 less the 150-unit height
    harness.wheel(kLeft + 50.0f, kTop + 50.0f, 10.0f);
    EXPECT_FLOAT_EQ(list->scroll, 0.0f);

    fill(3);
    harness.wheel(kLeft + 50.0f, kTop + 50.0f, -2.0f);
    EXPECT_FLOAT_EQ(list->scroll, 0.0f);

    fill(10);
    list->scroll = 60.0f;
    harness.wheel(kLeft + 50.0f, kTop + 50.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(list->scroll, 0.0f);
}

TEST_F(DeviceListTest, PressPicksTheRowUnderThePointerCountingTheScroll) {
    fill(10);
    list->scroll = 45.0f;
    harness.click(kLeft + 50.0f, kTop + 20.0f); // (20 + 45) / 30 -> row 2
    harness.click(kLeft + 50.0f, kTop + 20.0f); // the same name is reported again
    EXPECT_EQ(chosen, (std::vector<std::string>{"Input 3", "Input 3"}));
    EXPECT_EQ(list->selected, "Input 3");
}

// By fill, Input 1 is available and Input 2 is not. The selected Input 2 is the second row, around
// 45 units down, and the hint strip lies at the foot, 130 down.
TEST_F(DeviceListTest, PaintsRowsSelectionHintAndEmptyText) {
    fill(3);
    list->selected = "Input 2";
    list->hint = "Opened";
    vexospende::testing::TextRecorder recorder;
    vexo::gfx::Image frame = harness.paint();
    ASSERT_NE(recorder.find("Input 1"), nullptr);
    EXPECT_EQ(recorder.find("Input 1")->colour, 0xffe8e6dfu); // available
    EXPECT_EQ(recorder.find("Input 2")->colour, 0xffb9b6adu); // unavailable
    ASSERT_NE(recorder.find("Opened"), nullptr);
    EXPECT_EQ(recorder.find("Opened")->colour, 0xff79c7a3u);
    // The selected row's accent bar and raised face; the hint strip at the foot.
    EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(kLeft + 3), static_cast<int>(kTop + 45)), 0xff79c7a3u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(kLeft + 300), static_cast<int>(kTop + 45)), 0xff2c3a33u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(kLeft + 300), static_cast<int>(kTop + 130)), 0xff1c2622u);
    EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(kLeft + 300), static_cast<int>(kTop + 15)), 0xff23262eu);

    // With no rows and no hint, only the empty text is drawn.
    fill(0);
    list->hint.clear();
    list->emptyText = "Connect your controller. It is detected as soon as it is plugged in.";
    recorder.texts.clear();
    harness.paint();
    // Wrapped into the list's width less 28 units: two lines, muted.
    ASSERT_EQ(recorder.texts.size(), 2u);
    EXPECT_EQ(recorder.texts[0].colour, 0xffb9b6adu);
}

// Access works on a list that was never placed or painted; its name is fixed and its value is the
// selected name.
TEST(DeviceListAccess, NamesTheChosenInput) {
    DeviceList list;
    list.selected = "Pad Controller";
    const vexo::AccessInfo info = list.access();
    EXPECT_EQ(info.role, vexo::kRoleList);
    EXPECT_EQ(info.name, "MIDI device");
    EXPECT_EQ(info.value, "Pad Controller");
}

} // namespace
