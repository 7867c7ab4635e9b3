// The bar never shrinks below a circle of its own height, so 0 still shows where it starts.
#include "app/widgets/progress.h"

#include "app/widgets/widget_paint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vexospende::ui {

namespace {

constexpr double kSweepsPerMs = 0.0006;

} // namespace

Progress::Progress() : vexo::Widget(std::string()) {}

void Progress::tick(double dtMs) {
    vexo::Widget::tick(dtMs);
    double next = std::fmod(static_cast<double>(phase) + dtMs * kSweepsPerMs, 1.0);
    // fmod keeps the sign of a negative step, and a NaN step would stick forever.
    if (next < 0.0) {
        next += 1.0;
    }
    phase = std::isfinite(next) ? static_cast<float>(next) : 0.0f;
    if (activeSource && activeSource()) {
        repaint();
    }
}

void Progress::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    fillRoundRect(canvas, 0.0f, 0.0f, w, h, h / 2.0f, kDarkWell);
    if (!activeSource || !activeSource()) {
        return;
    }
    const double value = valueSource ? valueSource() : -1.0;
    if (value >= 0.0) {
        const float full = w - 2.0f;
        const float bar = std::max(value < 1.0 ? full * static_cast<float>(value) : full, h - 2.0f);
        fillRoundRect(canvas, 1.0f, 1.0f, bar, h - 2.0f, h / 2.0f - 1.0f, kBrightMark);
    } else {
        const float segment = w / 4.0f;
        fillRoundRect(canvas, (w - segment) * phase, 1.0f, segment, h - 2.0f, h / 2.0f - 1.0f, theme.accent);
    }
}

vexo::AccessInfo Progress::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleProgress;
    info.name = "Progress";
    return info;
}

} // namespace vexospende::ui
