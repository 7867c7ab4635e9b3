// The executable's icon file: the same artwork as the window icons, in the .ico layout.
#include "app/brand/icon_file.h"

#include "app/brand/icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<int> storedSizes() {
    return {std::begin(vexospende::kStoredIconSizes), std::end(vexospende::kStoredIconSizes)};
}

// Reads a little-endian 32-bit value; the top byte is cast before the shift because a byte
// promoted to int and shifted left by 24 overflows int when its high bit is set.
std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The icon file in the source tree must match, byte for byte, what iconFile builds now from the
// stored sizes.
TEST(IconFile, CheckedInFileIsTheStoredIcons) {
    std::ifstream in(VEXO_TEST_SOURCE_DIR "/../app/brand/program_icon.ico", std::ios::binary);
    ASSERT_TRUE(in) << "app/brand/program_icon.ico is missing";
    const std::vector<std::uint8_t> checkedIn{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // On a mismatch, run the icon generator (see app/brand/icon_generator.cpp).
    EXPECT_TRUE(checkedIn == vexospende::iconFile(storedSizes(), vexospende::iconImage));
}

// The .ico layout is a 6-byte header followed by one 16-byte entry per image, then the images back
// to back.
TEST(IconFile, EntriesPointAtBottomUpImagesWithTheirMasks) {
    const std::vector<std::uint8_t> file = vexospende::iconFile({16, 32}, vexospende::iconImage);
    ASSERT_GE(file.size(), 6u + 2 * 16u);
    EXPECT_EQ(read32(file, 0), 0x00010000u);  // reserved, then type 1 (icon)
    // Byte 4 is the low byte of the image count.
    EXPECT_EQ(file[4], 2);
    // The first image starts right after the header and both entries: 6 + 2 * 16 = 38.
    std::size_t expectedOffset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int size = i == 0 ? 16 : 32;
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        EXPECT_EQ(file[entry], size);
        EXPECT_EQ(file[entry + 1], size);
        // Within an entry, the byte count of the image is at +8 and its offset from the file start
        // is at +12.
        const std::uint32_t bytes = read32(file, entry + 8);
        const std::uint32_t offset = read32(file, entry + 12);
        // Header, pixels and a mask of 32-bit aligned one-bit rows.
        EXPECT_EQ(bytes, 40u + size * size * 4u + size * 4u);
        EXPECT_EQ(offset, expectedOffset);
        ASSERT_LE(offset + bytes, file.size());
        // The height field in the bitmap header is twice the size, because it counts the colour
        // rows and the mask rows together.
        EXPECT_EQ(read32(file, offset + 8), static_cast<std::uint32_t>(size * 2));
        // The first stored row is the image's bottom row.
        const std::vector<std::uint32_t> pixels = vexospende::iconImage(size);
        // The first stored pixel is the first pixel of the image's bottom row, and the last stored
        // pixel is the last pixel of its top row.
        EXPECT_EQ(read32(file, offset + 40), pixels[static_cast<std::size_t>(size - 1) * size]);
        EXPECT_EQ(read32(file, offset + 40 + (size * size - 1) * 4u), pixels[size - 1]);
        expectedOffset += bytes;
    }
    // After the last image the running offset equals the file size, so nothing follows the images.
    EXPECT_EQ(expectedOffset, file.size());
}

TEST(IconFile, SizeOutOfRangeGivesNoFile) {
    // An out-of-range size empties the whole result, even when the other sizes are valid, as 16 is
    // here.
    EXPECT_TRUE(vexospende::iconFile({16, 0}, vexospende::iconImage).empty());
    EXPECT_TRUE(vexospende::iconFile({257}, vexospende::iconImage).empty());
}

}  // namespace
