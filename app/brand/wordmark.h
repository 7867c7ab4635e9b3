// The brand's wordmark: a product name turned into the upper-case brand title.
#pragma once

#include <cstdint>
#include <string>

namespace vexo {
class Canvas;
}

namespace vexospende {

// The name with "-" and "_" as blanks, with "VEXO " put in front unless it already starts the
// name (or is the whole name). Case is kept: a lower-case brand word is not recognised.
std::string brandTitle(const std::string& name);

// Draws brandTitle(name) in capitals (ASCII letters only) with the embedded bold face at the
// baseline position (x, y); returns the drawn width.
float drawWordmark(vexo::Canvas& canvas, const std::string& name, float x, float y, float size,
                   std::uint32_t colour);

// The width drawWordmark takes at this size and the canvas's scale.
float wordmarkWidth(const vexo::Canvas& canvas, const std::string& name, float size);

} // namespace vexospende
