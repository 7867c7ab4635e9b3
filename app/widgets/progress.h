// A progress bar: a bar for a known fraction, or a moving segment while the fraction is
// unknown; empty while inactive.
#pragma once

#include "toolkit/widget.h"

#include <functional>

namespace vexospende::ui {

class Progress : public vexo::Widget {
public:
    Progress();

    // Moves the segment a full sweep every 1666.7 ms; repaints while active.
    void tick(double dtMs) override;
    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    vexo::AccessInfo access() const override;

    // The fraction done; negative when there is none to show.
    std::function<double()> valueSource;
    std::function<bool()> activeSource;
    float phase = 0.0f;
};

} // namespace vexospende::ui
