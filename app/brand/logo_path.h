// The maker's logo as path text: absolute M, L, C and Z commands, numbers with one decimal,
// the outline filling a box 897 units wide and 722 high with y growing downward.
#pragma once

namespace vexospende {

extern const char kLogoPath[];

inline constexpr float kLogoBoxHeight = 722.0f;
// Width over height of the box, 897 / 722.
inline constexpr float kLogoAspect = 1.2423823f;

} // namespace vexospende
