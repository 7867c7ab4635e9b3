// The program's icon file (.ico) made from the window icons, so that the icon the system
// shows for the executable is the same artwork as the window's own.
#pragma once

#include <cstdint>
#include <vector>

namespace vexospende {

using IconPixels = std::vector<std::uint32_t> (*)(int size);

// An .ico holding pixels(size) for each size (1 to 256; iconImage or renderIcon), as
// uncompressed 32-bit images in the order given; empty when a size is out of range or
// its pixels are missing.
std::vector<std::uint8_t> iconFile(const std::vector<int>& sizes, IconPixels pixels);

}  // namespace vexospende
