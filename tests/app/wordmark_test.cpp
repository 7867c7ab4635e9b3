// The brand title made from a product name, and the wordmark drawn from it.
#include "app/brand/wordmark.h"

#include "tests/app/case_name.h"
#include "tests/app/paint_frame.h"
#include "tests/toolkit/pixel_support.h"
#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct TitleCase {
    const char* name;
    const char* input;
    const char* title;
};

class BrandTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(BrandTitle, PutsTheBrandWordInFrontOnce) {
    EXPECT_EQ(vexospende::brandTitle(GetParam().input), GetParam().title);
}

// The upper-case brand word is kept only when it stands alone or is followed by a blank or an
// underscore. Otherwise "VEXO " goes in front, and "-" and "_" become blanks. An empty name gives
// "VEXO " with its trailing blank.
const TitleCase kTitleCases[] = {
    {"WithoutBrandWord", "Controller-Spende", "VEXO Controller Spende"},
    {"BrandWordAlone", "VEXO", "VEXO"},
    {"BrandWordAndBlank", "VEXO Controller", "VEXO Controller"},
    {"BrandWordAndUnderscore", "VEXO_Spende", "VEXO Spende"},
    {"LowerCaseBrandWordIsNotTheBrand", "vexo-spende", "VEXO vexo spende"},
    {"BrandWordRunOn", "VEXOLAB", "VEXO VEXOLAB"},
    {"Empty", "", "VEXO "},
};

INSTANTIATE_TEST_SUITE_P(Names, BrandTitle, ::testing::ValuesIn(kTitleCases), caseName);

TEST(Wordmark, MeasuresAndDrawsTheCapitalisedTitleInBold) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"controller-spende", "VEXO CONTROLLER SPENDE"},
        {"vexo-spende", "VEXO VEXO SPENDE"},
        {"VEXO_spende", "VEXO SPENDE"},
    };
    // The frame's size grows with the scale, so the drawing and the measurement are compared at 1x
    // and at 2x.
    for (const float scale : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            vexospende::testing::PaintFrame frame(static_cast<int>(320 * scale), static_cast<int>(40 * scale), scale,
                                                  0xff000000);
            // The bold font's width at 18 px. The check against 100 rules out an empty or
            // unmeasured title.
            const float expected = vexo::boldFont().measure(c.shown, 18.0f, scale);
            EXPECT_GT(expected, 100.0f);
            EXPECT_FLOAT_EQ(vexospende::wordmarkWidth(frame.canvas, c.name, 18.0f), expected);
            // Drawing returns the same width that wordmarkWidth reports.
            EXPECT_FLOAT_EQ(vexospende::drawWordmark(frame.canvas, c.name, 10.0f, 28.0f, 18.0f, 0xffffffff),
                            expected);
            const vexo::gfx::Image& image = frame.finish();
            // The ink spans the measured width from x = 10, give or take the side bearings.
            int inkLeft = image.width();
            int inkRight = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Any pixel other than the black background counts as ink.
                    if (vexo::testing::pixelAt(image, x, y) != 0xff000000) {
                        inkLeft = std::min(inkLeft, x);
                        inkRight = std::max(inkRight, x + 1);
                    }
                }
            }
            // Dividing by the scale compares in unscaled units, with 2 units allowed for the side
            // bearings.
            EXPECT_NEAR(inkLeft / scale, 10.0f, 2.0f);
            EXPECT_NEAR(inkRight / scale, 10.0f + expected, 2.0f);
            if (scale == 2.0f && std::string(c.name) == "controller-spende") {
                // One image is written to a file so that it can be looked at.
                vexo::testing::writePng(image, vexo::testing::outputPath("wordmark.png"));
            }
        }
    }
}

} // namespace
