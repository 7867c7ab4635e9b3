// A small integer spinner: minus button, the value, plus button.
#pragma once

#include "toolkit/widget.h"

#include <cstdint>
#include <functional>

namespace vexospende::ui {

class Stepper : public vexo::Widget {
public:
    Stepper(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // A press on the minus or plus button steps by one; any press is handled.
    bool onPointer(const vexo::PointerEvent& event) override;
    // Left and Down step down, Right and Up step up.
    bool onKey(const vexo::KeyEvent& event) override;
    vexo::AccessInfo access() const override;

    // Steps by `delta`, held within minimum and maximum; onChange only when the value changes.
    void change(int delta);

    std::int32_t value;
    std::int32_t minimum;
    std::int32_t maximum;
    std::function<void(int)> onChange;
};

} // namespace vexospende::ui
