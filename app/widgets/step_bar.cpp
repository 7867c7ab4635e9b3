// Steps after the current one cannot be jumped to: the wizard reaches them only through
// its own buttons, which check that the step before is complete.
#include "app/widgets/step_bar.h"

#include "app/widgets/cell_index.h"
#include "app/widgets/widget_paint.h"

#include <string>

namespace vexospende::ui {

namespace {

std::string asciiCapitals(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

StepBar::StepBar() : vexo::Widget(std::string()) {}

void StepBar::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    fillRect(canvas, 0.0f, h - 1.0f, w, 1.0f, theme.line);
    if (labels.empty()) {
        return;
    }
    const float segment = w / static_cast<float>(labels.size());
    vexo::Font& bold = boldFace(theme);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const float x = segment * static_cast<float>(i);
        std::uint32_t barColour = 0;
        std::uint32_t textColour = theme.mutedText;
        if (index == current) {
            fillRoundRect(canvas, x + 4.0f, 3.0f, segment - 8.0f, h - 8.0f, theme.radius, theme.surface);
            barColour = kBrightMark;
            textColour = theme.text;
        } else if (index < current) {
            barColour = theme.accent;
            textColour = theme.accent;
        }
        if (barColour != 0) {
            fillRect(canvas, x + 14.0f, h - 6.0f, segment - 28.0f, 2.0f, barColour);
        }
        const std::string text = std::to_string(i + 1) + "  " + asciiCapitals(labels[i]);
        bold.drawCentered(canvas, text, x + 0.5f * segment, h / 2.0f + 4.0f, 14.0f, textColour);
    }
}

bool StepBar::onPointer(const vexo::PointerEvent& event) {
    if (event.kind != vexo::kPointerPress) {
        return false;
    }
    const auto index = cellIndex(event.x, rect.w, labels.size());
    if (!index || *index < 0 || *index >= current || !onSelect) {
        return false;
    }
    onSelect(static_cast<int>(*index));
    return true;
}

vexo::AccessInfo StepBar::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleGroup;
    info.name = "Steps";
    if (current >= 0 && static_cast<std::size_t>(current) < labels.size()) {
        info.value = labels[static_cast<std::size_t>(current)];
    }
    return info;
}

} // namespace vexospende::ui
