// The stored icon pixels, written by the icon generator from the logo path.
#pragma once

#include <cstdint>

namespace vexospende {

extern const std::uint32_t kIconPixels16[16 * 16];
extern const std::uint32_t kIconPixels24[24 * 24];
extern const std::uint32_t kIconPixels32[32 * 32];
extern const std::uint32_t kIconPixels48[48 * 48];
extern const std::uint32_t kIconPixels64[64 * 64];

} // namespace vexospende
