// The caret search that the one-pass Input::caretAt replaced, kept for the unit test and the
// fuzz target to hold it to: the width up to every character boundary measured anew.
#pragma once

#include "app/widgets/input.h"
#include "app/widgets/text_edit.h"
#include "toolkit/font.h"
#include "toolkit/theme.h"

#include <cmath>
#include <cstddef>

namespace vexospende::testing {

// The first of the boundaries nearest to the local x, for a field that has been painted.
// Quadratic in the text's length: callers keep the text short.
inline std::size_t caretByMeasuringEveryPrefix(const ui::Input& input, float x) {
    const vexo::Font& font = *input.paintTheme->regular;
    std::size_t best = 0;
    float bestDistance = std::fabs(input.caretOffset(0, input.paintScale, font) - x);
    for (std::size_t b = 0; b < input.text.size();) {
        b = ui::nextBoundary(input.text, b);
        const float distance = std::fabs(input.caretOffset(b, input.paintScale, font) - x);
        if (distance < bestDistance) {
            best = b;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace vexospende::testing
