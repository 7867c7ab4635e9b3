// Parsing the logo path text and filling the logo where and as large as asked.
#include "app/brand/logo.h"

#include "app/brand/logo_path.h"
#include "tests/app/paint_frame.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vexo::gfx::Path;
using vexo::gfx::PathCommand;
using vexospende::drawLogo;
using vexospende::parseLogoPath;
using vexospende::testing::PaintFrame;

// The frame is cleared to kBlack and the logo filled with kWhite; paintedExtent treats every pixel
// that is not exactly kBlack as painted, so partly covered edge pixels count too.
constexpr std::uint32_t kBlack = 0xff000000;
constexpr std::uint32_t kWhite = 0xffffffff;

// Commands as letters (M, L, C for a whole cubic, Z) and the vertices, for comparison.
std::string commandLetters(const Path& path) {
    std::string letters;
    for (std::size_t i = 0; i < path.commands().size(); ++i) {
        switch (path.commands()[i]) {
        case vexo::gfx::kPathMove:
            letters += 'M';
            break;
        case vexo::gfx::kPathOn:
            letters += 'L';
            break;
        case vexo::gfx::kPathCubic:
            letters += 'C';
            // A cubic takes three entries in commands(), one per vertex, so the two that follow
            // are skipped and each curve shows as a single C.
            i += 2;
            break;
        case vexo::gfx::kPathClose:
            letters += 'Z';
            break;
        default:
            // Any other command shows as '?', so an unexpected one makes the letter comparison
            // fail instead of vanishing.
            letters += '?';
            break;
        }
    }
    return letters;
}

// Extent of the pixels that differ from the background.
struct Extent {
    // Starts as an empty extent: the first painted pixel wins every min and max, and with nothing
    // painted the bounds keep these values and count stays 0.
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int count = 0;
};

Extent paintedExtent(const vexo::gfx::Image& image, std::uint32_t background) {
    Extent e;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (vexo::testing::pixelAt(image, x, y) != background) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                // right and bottom are exclusive, so a single painted pixel at x = 16 gives left
                // 16 and right 17.
                e.right = std::max(e.right, x + 1);
                e.bottom = std::max(e.bottom, y + 1);
                ++e.count;
            }
        }
    }
    return e;
}

TEST(LogoPath, EmbeddedTextHasEightClosedFiguresFillingItsBox) {
    // Scale 1 keeps the path in its own units, where the box is about 897 by 722.
    const Path path = parseLogoPath(vexospende::kLogoPath, 1.0f);
    const std::string letters = commandLetters(path);
    EXPECT_EQ(std::count(letters.begin(), letters.end(), 'M'), 8);
    EXPECT_EQ(std::count(letters.begin(), letters.end(), 'Z'), 8);
    // Ending on Z means the last figure is closed as well, not left open after the eighth M.
    EXPECT_EQ(letters.back(), 'Z');
    const auto box = path.boundingBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->x0, 0.0, 0.5);
    EXPECT_NEAR(box->x1, 897.0, 0.5);
    EXPECT_NEAR(box->y0, 0.0, 0.5);
    EXPECT_NEAR(box->y1, 722.0, 0.5);
}

TEST(LogoPath, ReadsCommandsRepeatsAndStopsWhereTheTextGoesWrong) {
    struct Case {
        const char* name;
        const char* text;
        const char* letters;
    };
    const Case cases[] = {
        {"all commands", "M 1 2 L 3 4 C 5 6 7 8 9 10 Z", "MLCZ"},
        {"commas and negative numbers", "M -1.5,2 L,3 -4 Z", "MLZ"},
        {"numbers after M are lines", "M 0 0 10 0 10 10 Z", "MLLZ"},
        {"numbers after C repeat it", "M 0 0 C 1 1 2 2 3 3 4 4 5 5 6 6", "MCC"},
        {"unknown letter ends", "M 0 0 L 1 1 Q 2 2 3 3 L 4 4", "ML"},
        {"missing number drops the command", "M 0 0 L 1 1 L 2", "ML"},
        {"number after Z ends", "M 0 0 L 1 1 Z 5 5 L 2 2", "MLZ"},
        {"number before any letter", "5 5 M 0 0", ""},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing stops at the first thing it cannot read but keeps every command already
        // complete: in "M 0 0 L 1 1 L 2" the last L lacks its y and is dropped, giving ML.
        EXPECT_EQ(commandLetters(parseLogoPath(c.text, 1.0f)), c.letters);
    }
}

TEST(LogoPath, ScalesEveryNumber) {
    // Scale 0.5 halves every coordinate: (10, 20) becomes (5, 10) and the cubic's 1 to 6 become
    // 0.5 to 3.
    const Path path = parseLogoPath("M 10 20 C 1 2 3 4 5 6", 0.5f);
    const std::vector<double> expected{5, 10, 0.5, 1, 1.5, 2, 2.5, 3};
    std::vector<double> actual;
    for (const auto& v : path.vertices()) {
        actual.push_back(v.x);
        actual.push_back(v.y);
    }
    // Exact comparison holds here because halving these small whole numbers is exact in binary
    // floating point.
    EXPECT_EQ(actual, expected);
}

TEST(DrawLogo, FillsItsBoxAtTheCanvasOriginPlusThePosition) {
    PaintFrame frame(120, 80, 1.0f, kBlack);
    frame.canvas.originX = 10.0f;
    frame.canvas.originY = 4.0f;
    // Height 34 at the box's 897 : 722 ratio gives width 34 * 897 / 722 = 42.24, placed at origin
    // (10, 4) plus position (6, 8) = (16, 12).
    drawLogo(frame.canvas, 6.0f, 8.0f, 34.0f, kWhite);
    const Extent e = paintedExtent(frame.finish(), kBlack);
    // 42.24 x 34 from (16, 12), edges anti-aliased into the neighbouring pixels.
    EXPECT_EQ(e.left, 16);
    EXPECT_EQ(e.top, 12);
    // The right edge at 16 + 42.24 = 58.24 partly covers pixel 58, so the exclusive bound is 59;
    // the bottom edge falls exactly on 12 + 34 = 46 and reaches no further row.
    EXPECT_EQ(e.right, 59);
    EXPECT_EQ(e.bottom, 46);
    // The image is written out for inspection only; nothing in the test reads it back.
    vexo::testing::writePng(frame.image, vexo::testing::outputPath("logo_34.png"));
}

TEST(DrawLogo, CutsTheSlotsAndTheKnobOutOfTheFill) {
    // 361 high, scale 0.5: the path's own units are the pixel coordinates doubled.
    PaintFrame frame(449, 361, 1.0f, kBlack);
    // At height 361 the width is 897 * 0.5 = 448.5, which fits inside the 449-pixel frame.
    drawLogo(frame.canvas, 0.0f, 0.0f, 361.0f, kWhite);
    const vexo::gfx::Image& image = frame.finish();
    vexo::testing::writePng(image, vexo::testing::outputPath("logo_361.png"));
    struct Probe {
        const char* name;
        int x, y;
        std::uint32_t colour;
    };
    const Probe probes[] = {
        {"left arm wall", 30, 20, kWhite},
        {"left slot", 121, 150, kBlack},
        {"knob ring", 224, 10, kWhite},
        {"inside the knob", 250, 95, kBlack},
        {"knob pointer", 210, 50, kWhite},
        {"fork below the knob", 224, 175, kBlack},
        {"bottom of the V", 224, 350, kWhite},
        {"outside beside the V", 20, 300, kBlack},
    };
    // Each probe is compared for the exact colour, so a probe on an anti-aliased edge would fail
    // even with the shape right.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(vexo::testing::pixelAt(image, p.x, p.y), p.colour);
    }
}

TEST(DrawLogo, DrawsNothingWithoutHeight) {
    // Both a zero and a negative height must leave every pixel at the background colour.
    for (const float height : {0.0f, -5.0f}) {
        SCOPED_TRACE(height);
        PaintFrame frame(60, 60, 1.0f, kBlack);
        drawLogo(frame.canvas, 5.0f, 5.0f, height, kWhite);
        EXPECT_EQ(paintedExtent(frame.finish(), kBlack).count, 0);
    }
}

} // namespace
