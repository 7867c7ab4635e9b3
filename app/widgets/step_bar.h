// The wizard's step tabs: the current step stands out, earlier steps can be gone back to.
#pragma once

#include "toolkit/widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexospende::ui {

class StepBar : public vexo::Widget {
public:
    StepBar();

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // Only a press on a step before the current one is handled, and reported to onSelect.
    bool onPointer(const vexo::PointerEvent& event) override;
    vexo::AccessInfo access() const override;

    std::vector<std::string> labels;
    std::int32_t current = 0;
    std::function<void(int)> onSelect;
};

} // namespace vexospende::ui
