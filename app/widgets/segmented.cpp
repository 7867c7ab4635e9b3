// onChange fires only for a real change, so the owner's rebuild of what depends on the
// choice does not run for a press on the option already chosen.
#include "app/widgets/segmented.h"

#include "app/widgets/cell_index.h"
#include "app/widgets/widget_paint.h"

#include <algorithm>

namespace vexospende::ui {

Segmented::Segmented() : vexo::Widget(std::string()) { focusable = true; }

void Segmented::choose(std::int64_t index) {
    if (index != selected) {
        selected = static_cast<std::int32_t>(index);
        if (onChange) {
            onChange(selected);
        }
    }
    repaint();
}

void Segmented::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    if (options.empty()) {
        return;
    }
    const float h = rect.h;
    const float cell = rect.w / static_cast<float>(options.size());
    vexo::Font& regular = *theme.regular;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const float x = cell * static_cast<float>(i);
        const bool chosen = selected >= 0 && static_cast<std::size_t>(selected) == i;
        fillRoundRect(canvas, x + 1.0f, 0.0f, cell - 2.0f, h, theme.radius, chosen ? kRaisedFace : theme.surface);
        if (chosen) {
            fillRect(canvas, x + 8.0f, h - 3.0f, cell - 16.0f, 2.0f, kBrightMark);
        }
        regular.drawCentered(canvas, options[i], x + 0.5f * cell, h / 2.0f + 5.0f, 14.0f,
                             chosen ? theme.text : theme.mutedText);
    }
}

bool Segmented::onPointer(const vexo::PointerEvent& event) {
    if (event.kind != vexo::kPointerPress || options.empty()) {
        return false;
    }
    const std::int64_t last = static_cast<std::int64_t>(options.size()) - 1;
    // A position whose cell is out of reach of an int counts as the first option.
    const std::int64_t index = cellIndex(event.x, rect.w, options.size()).value_or(0);
    choose(std::clamp<std::int64_t>(index, 0, last));
    return true;
}

bool Segmented::onKey(const vexo::KeyEvent& event) {
    if (event.code != vexo::kKeyLeft && event.code != vexo::kKeyRight) {
        return false;
    }
    const std::int64_t step = event.code == vexo::kKeyLeft ? -1 : 1;
    const std::int64_t last = static_cast<std::int64_t>(options.size()) - 1;
    // Without options this gives -1, "nothing chosen".
    choose(std::min(std::max<std::int64_t>(static_cast<std::int64_t>(selected) + step, 0), last));
    return true;
}

vexo::AccessInfo Segmented::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleChoice;
    info.name = "Choice";
    if (selected >= 0 && static_cast<std::size_t>(selected) < options.size()) {
        info.value = options[static_cast<std::size_t>(selected)];
    }
    return info;
}

} // namespace vexospende::ui
