// The stored icons against the logo path they are made from, and icons of other sizes.
#include "app/brand/icons.h"

#include "tests/app/paint_frame.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using vexospende::iconImage;
using vexospende::kIconBackground;
using vexospende::kIconForeground;

int countOf(const std::vector<std::uint32_t>& pixels, std::uint32_t value) {
    int n = 0;
    for (const std::uint32_t p : pixels) {
        n += p == value ? 1 : 0;
    }
    return n;
}

// Saves the pixels as a PNG for looking at them.
void writeIcon(const std::vector<std::uint32_t>& pixels, int size, const char* name) {
    // Copies row by row, because the image's stride can be wider than size * 4 bytes.
    vexo::gfx::Image image(size, size, vexo::gfx::Format::prgb32);
    std::uint8_t* rows = image.data();
    for (int y = 0; y < size; ++y) {
        std::memcpy(rows + y * image.stride(), pixels.data() + y * size, size * 4u);
    }
    image.markDirty();
    vexo::testing::writePng(image, vexo::testing::outputPath(name));
}

// The stored pixel tables must equal a fresh render of the logo path at every stored size; the
// PNGs are written for looking at.
TEST(Icons, StoredPixelsAreWhatTheLogoPathRendersNow) {
    for (const int size : vexospende::kStoredIconSizes) {
        SCOPED_TRACE(size);
        const std::uint32_t* stored = vexospende::storedIconPixels(size);
        ASSERT_NE(stored, nullptr);
        const std::vector<std::uint32_t> rendered = vexospende::renderIcon(size);
        ASSERT_EQ(rendered.size(), static_cast<std::size_t>(size) * size);
        // On a mismatch, run the icon generator (see app/brand/icon_generator.cpp).
        EXPECT_EQ(std::vector<std::uint32_t>(stored, stored + rendered.size()), rendered);
        writeIcon(rendered, size, ("icon_" + std::to_string(size) + ".png").c_str());
    }
}

// At a stored size, iconImage returns the stored table unchanged; every pixel has alpha 0xff, and
// the top-left pixel is the background.
TEST(Icons, StoredSizesAreOpaqueCopiesOfTheStoredPixels) {
    for (const int size : vexospende::kStoredIconSizes) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = iconImage(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
        EXPECT_EQ(0, std::memcmp(icon.data(), vexospende::storedIconPixels(size), icon.size() * 4));
        for (const std::uint32_t p : icon) {
            ASSERT_EQ(p >> 24, 0xffu);
        }
        EXPECT_EQ(icon.front(), kIconBackground);
        EXPECT_GT(countOf(icon, kIconForeground), 0);
    }
}

// Size 20 is not stored, since storedIconPixels(20) is null in the last test, so this icon is
// rendered.
TEST(Icons, OtherSizesAreRenderedWithTheLogoCentred) {
    const std::vector<std::uint32_t> icon = iconImage(20);
    ASSERT_EQ(icon.size(), 400u);
    EXPECT_EQ(icon[0], kIconBackground);
    EXPECT_EQ(icon[399], kIconBackground);
    // The bottom of the V lies on the vertical centre line, 3.4 pixels above the bottom.
    EXPECT_EQ(icon[15 * 20 + 10], kIconForeground);
    EXPECT_EQ(icon[18 * 20 + 10], kIconBackground);
    for (const std::uint32_t p : icon) {
        ASSERT_EQ(p >> 24, 0xffu);
    }
    const std::vector<std::uint32_t> large = iconImage(256);
    ASSERT_EQ(large.size(), 256u * 256u);
    writeIcon(large, 256, "icon_256.png");
}

TEST(Icons, NoPixelsBelowOnePixel) {
    // Sizes of zero or below give no pixels, while size 1 still gives one.
    EXPECT_TRUE(iconImage(0).empty());
    EXPECT_TRUE(iconImage(-4).empty());
    EXPECT_EQ(iconImage(1).size(), 1u);
    EXPECT_EQ(vexospende::storedIconPixels(20), nullptr);
}

} // namespace
