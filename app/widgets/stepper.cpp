// The stepper repaints after every step, also when the value is held at a bound, so a
// press always gets a visible answer.
#include "app/widgets/stepper.h"

#include "app/widgets/widget_paint.h"

#include <algorithm>
#include <string>

namespace vexospende::ui {

// The value is stored as given, not held within minimum and maximum; the first step brings it into
// range, so 10 with bounds 0 and 5 becomes 5 on a step down.
Stepper::Stepper(std::int32_t value, std::int32_t minimum, std::int32_t maximum)
    : vexo::Widget(std::string()), value(value), minimum(minimum), maximum(maximum) {
    focusable = true;
}

void Stepper::change(int delta) {
    // Wide arithmetic: a value at the end of the int range must not overflow.
    std::int64_t next = static_cast<std::int64_t>(value) + delta;
    // When minimum exceeds maximum the value settles on maximum: bounds 5 and 3 with value 4 and a
    // step down give 3, which the next check leaves as it is.
    if (next < minimum) {
        next = std::min(minimum, maximum);
    }
    if (next > maximum) {
        next = maximum;
    }
    if (next != value) {
        value = static_cast<std::int32_t>(next);
        if (onChange) {
            onChange(value);
        }
    }
    repaint();
}

void Stepper::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    const float r = theme.radius;
    fillRoundRect(canvas, 0.0f, 0.0f, h, h, r, kRaisedFace);
    fillRoundRect(canvas, w - h, 0.0f, h, h, r, kRaisedFace);
    fillRect(canvas, 0.3f * h, 0.5f * h - 1.0f, 0.4f * h, 2.0f, theme.text);
    fillRect(canvas, w - h + 0.3f * h, 0.5f * h - 1.0f, 0.4f * h, 2.0f, theme.text);
    // The vertical stroke across the right button's bar turns its minus into a plus.
    fillRect(canvas, w - 0.5f * h - 1.0f, 0.3f * h, 2.0f, 0.4f * h, theme.text);
    // The value well leaves a 4-pixel gap beside each square button.
    fillRoundRect(canvas, h + 4.0f, 0.0f, w - 2.0f * h - 8.0f, h, r, kDarkWell);
    boldFace(theme).drawCentered(canvas, std::to_string(value), w / 2.0f, h / 2.0f + 5.0f, 15.0f, theme.text);
}

bool Stepper::onPointer(const vexo::PointerEvent& event) {
    if (event.kind != vexo::kPointerPress) {
        return false;
    }
    // Local x within the left square of side h means minus and past w - h means plus; a press on
    // the value between them steps nothing.
    if (event.x < rect.h) {
        change(-1);
    } else if (event.x > rect.w - rect.h) {
        change(1);
    }
    return true;
}

bool Stepper::onKey(const vexo::KeyEvent& event) {
    switch (event.code) {
    case vexo::kKeyLeft:
    case vexo::kKeyDown:
        change(-1);
        return true;
    case vexo::kKeyRight:
    case vexo::kKeyUp:
        change(1);
        return true;
    default:
        return false;
    }
}

// The name is fixed text, whatever the stepper counts.
vexo::AccessInfo Stepper::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleSpinButton;
    info.name = "Expected controls";
    info.value = std::to_string(value);
    return info;
}

} // namespace vexospende::ui
