// Drawing the maker's logo from its embedded path text.
#pragma once

#include "toolkit/gfx/path.h"

#include <cstdint>

namespace vexo {
class Canvas;
}

namespace vexospende {

// Builds the path of a text of absolute M, L, C and Z commands with every number multiplied
// by `k`. Numbers after a command's own repeat it (after M as L). Parsing ends at the text's
// end, at any other letter, at a number where none belongs (after Z) and at a command whose
// numbers are incomplete; what was built before is kept.
vexo::gfx::Path parseLogoPath(const char* text, float k);

// Fills the logo with the even-odd rule, its top-left at the local (x, y) of the widget being
// painted and `height` high (the width follows by kLogoAspect). Nothing for a height of 0 or
// less.
void drawLogo(vexo::Canvas& canvas, float x, float y, float height, std::uint32_t colour);

} // namespace vexospende
