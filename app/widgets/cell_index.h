// Which of a row of equal-width cells a pointer position falls in.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace vexospende::ui {

// x / (width / count) truncated toward zero; none for no cells, or when the quotient is not
// a number within the int range (a NaN position, a zero width), where a cast would be
// undefined.
inline std::optional<std::int64_t> cellIndex(float x, float width, std::size_t count) {
    if (count == 0) {
        return std::nullopt;
    }
    const double index =
        std::trunc(static_cast<double>(x) / (static_cast<double>(width) / static_cast<double>(count)));
    if (!(index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(index);
}

} // namespace vexospende::ui
