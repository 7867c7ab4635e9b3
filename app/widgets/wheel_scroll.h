// Scrolling by the mouse wheel, shared by the lists and panes that scroll.
#pragma once

#include <algorithm>

namespace vexospende::ui {

// The offset after `wheel` notches of `step` units (a positive wheel scrolls back), kept
// within 0 ... max(0, limit). A wheel that is not a number leaves the top rather than a NaN
// offset that would stick.
inline float scrolledByWheel(float scroll, float wheel, float step, float limit) {
    const float next = scroll - wheel * step;
    if (!(next > 0.0f)) {
        return 0.0f;
    }
    return std::min(next, std::max(0.0f, limit));
}

} // namespace vexospende::ui
