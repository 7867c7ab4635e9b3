// The system display scale from the dots per inch the system reports.
#include "prefs/display_scale.h"

#include <gtest/gtest.h>

namespace {

// Values handed to the stubbed system calls: the system answer is unsigned, and the screen answer
// is signed so a negative reading can be tested.
struct Dpi {
    unsigned system;
    int screen;
};
Dpi fakeDpi;

class DisplayScaleTest : public ::testing::Test {
protected:
    // Installs captureless lambdas that read the global fakeDpi, and saves the real calls; the
    // destructor puts them back.
    DisplayScaleTest() : saved_(vexo::dpiCalls()) {
        vexo::dpiCalls() = {[] { return fakeDpi.system; }, [] { return fakeDpi.screen; }};
    }
    ~DisplayScaleTest() override { vexo::dpiCalls() = saved_; }

private:
    vexo::DpiCalls saved_;
};

// The scale is dpi / 96 rounded to a quarter and kept within 1 to 3. For 108: 108 / 96 = 1.125,
// which rounds up to 1.25. For 107: about 1.115, which gives 1.0.
TEST_F(DisplayScaleTest, NearestQuarterBetweenOneAndThree) {
    const std::pair<unsigned, float> cases[] = {
        {72, 1.0f},   {96, 1.0f},   {108, 1.25f}, {120, 1.25f}, {132, 1.5f}, {144, 1.5f},
        {168, 1.75f}, {192, 2.0f},  {240, 2.5f},  {288, 3.0f},  {300, 3.0f}, {1, 1.0f},
        {107, 1.0f},  {4000000000u, 3.0f},
    };
    for (const auto& [dpi, scale] : cases) {
        SCOPED_TRACE(dpi);
        fakeDpi = {dpi, 0};
        EXPECT_FLOAT_EQ(vexo::systemDpiScale(), scale);
    }
}

// A system answer of 0 hands over to the screen value; a screen value of 0 or below gives 1.0.
TEST_F(DisplayScaleTest, ScreenAnswersWhenTheSystemCannot) {
    fakeDpi = {0, 144};
    EXPECT_FLOAT_EQ(vexo::systemDpiScale(), 1.5f);
    fakeDpi = {0, 0};
    EXPECT_FLOAT_EQ(vexo::systemDpiScale(), 1.0f);
    fakeDpi = {0, -5};
    EXPECT_FLOAT_EQ(vexo::systemDpiScale(), 1.0f);
}

// The rounding alone raises 0.3 to 1 but does not cap at 3: 4.4 gives 4.5.
TEST(DisplayScale, RoundToQuarter) {
    EXPECT_FLOAT_EQ(vexo::roundToQuarterScale(0.3f), 1.0f);
    EXPECT_FLOAT_EQ(vexo::roundToQuarterScale(1.13f), 1.25f);
    EXPECT_FLOAT_EQ(vexo::roundToQuarterScale(1.12f), 1.0f);
    EXPECT_FLOAT_EQ(vexo::roundToQuarterScale(4.4f), 4.5f);
}

}  // namespace
