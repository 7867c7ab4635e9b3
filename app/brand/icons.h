// The window icons: the logo, light on a dark square, at any pixel size.
#pragma once

#include <cstdint>
#include <vector>

namespace vexospende {

inline constexpr std::uint32_t kIconBackground = 0xff0b120e;
inline constexpr std::uint32_t kIconForeground = 0xfff0f0ee;
// The sizes stored ready-made, so that opening a window renders nothing.
inline constexpr int kStoredIconSizes[] = {16, 24, 32, 48, 64};

// size x size opaque pixels 0xAARRGGBB, rows top to bottom; empty for a size below 1.
std::vector<std::uint32_t> iconImage(int size);

// Draws the icon of that size from the logo path, as the stored icons were made.
std::vector<std::uint32_t> renderIcon(int size);

// The stored pixels of one of kStoredIconSizes; null for any other size.
const std::uint32_t* storedIconPixels(int size);

} // namespace vexospende
