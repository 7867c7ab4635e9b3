// Each image is a 32-bit bitmap with rows bottom to top, followed by an all-zero AND mask:
// the alpha channel carries the shape, and the icons are opaque anyway.
#include "app/brand/icon_file.h"

#include <cstddef>

namespace vexospende {

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr int kLargestSize = 256;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffffu);
    put16(out, value >> 16);
}

std::size_t maskSize(int size) {
    const std::size_t rowBytes = (static_cast<std::size_t>(size) + 31) / 32 * 4;
    return rowBytes * static_cast<std::size_t>(size);
}

std::size_t imageSize(int size) {
    return kBitmapHeaderSize + static_cast<std::size_t>(size) * size * 4 + maskSize(size);
}

void putImage(std::vector<std::uint8_t>& out, int size, const std::vector<std::uint32_t>& pixels) {
    put32(out, kBitmapHeaderSize);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size) * 2);  // the colour rows and the mask rows
    put16(out, 1);                                     // planes
    put16(out, 32);                                    // bits per pixel
    put32(out, 0);                                     // uncompressed
    put32(out, static_cast<std::uint32_t>(imageSize(size) - kBitmapHeaderSize));
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);  // resolution and palette: unused
    }
    // 0xAARRGGBB stored little-endian is the bitmap's blue, green, red, alpha.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            put32(out, pixels[static_cast<std::size_t>(y) * size + x]);
        }
    }
    out.insert(out.end(), maskSize(size), 0);
}

}  // namespace

std::vector<std::uint8_t> iconFile(const std::vector<int>& sizes, IconPixels pixels) {
    std::vector<std::vector<std::uint32_t>> images;
    for (const int size : sizes) {
        if (size < 1 || size > kLargestSize) {
            return {};
        }
        images.push_back(pixels(size));
        if (images.back().size() != static_cast<std::size_t>(size) * size) {
            return {};
        }
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(sizes.size()));
    std::size_t offset = kDirectorySize + kEntrySize * sizes.size();
    for (const int size : sizes) {
        // 256 is written as 0 in the one-byte fields.
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(imageSize(size)));
        put32(out, static_cast<std::uint32_t>(offset));
        offset += imageSize(size);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        putImage(out, sizes[i], images[i]);
    }
    return out;
}

}  // namespace vexospende
