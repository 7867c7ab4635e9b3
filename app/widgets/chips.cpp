// The grid never scrolls: the owner names how many controls did not fit in the overflow
// text, and the report lists them all.
#include "app/widgets/chips.h"

#include "app/widgets/widget_paint.h"

#include <algorithm>
#include <cstddef>

namespace vexospende::ui {

namespace {

constexpr float kPitchX = 112.0f;
constexpr float kPitchY = 54.0f;
constexpr float kGap = 8.0f;
constexpr float kChipWidth = 104.0f;
constexpr float kChipHeight = 46.0f;

// At least one, and small enough for any rectangle (NaN and huge sizes included) to count
// its cells without overflow.
std::size_t fitting(float extent, float pitch) {
    const float count = (extent + kGap) / pitch;
    return count >= 1.0f ? static_cast<std::size_t>(std::min(count, 65536.0f)) : 1;
}

} // namespace

Chips::Chips() : vexo::Widget(std::string()) {}

void Chips::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const std::size_t columns = fitting(rect.w, kPitchX);
    const std::size_t cells = columns * fitting(rect.h, kPitchY);
    const std::size_t count = entries.size();
    const std::size_t shown = count <= cells ? count : cells - 1;
    vexo::Font& bold = boldFace(theme);
    vexo::Font& regular = *theme.regular;
    for (std::size_t i = 0; i < shown; ++i) {
        const float x0 = kPitchX * static_cast<float>(i % columns);
        const float y0 = kPitchY * static_cast<float>(i / columns);
        const bool lit = highlight >= 0 && static_cast<std::size_t>(highlight) == i;
        fillRoundRect(canvas, x0, y0, kChipWidth, kChipHeight, theme.radius, lit ? theme.accent : theme.surface);
        fillRect(canvas, x0 + 8.0f, y0 + 42.0f, 88.0f, 2.0f, lit ? theme.background : kBrightMark);
        const float centre = x0 + kChipWidth / 2.0f;
        bold.drawCentered(canvas, entries[i].label, centre, y0 + 21.0f, 14.0f, lit ? theme.background : theme.text);
        regular.drawCentered(canvas, entries[i].detail, centre, y0 + 38.0f, 13.0f,
                             lit ? theme.background : theme.mutedText);
    }
    if (count > cells) {
        const std::size_t last = cells - 1;
        bold.drawCentered(canvas, overflow, kPitchX * static_cast<float>(last % columns) + kChipWidth / 2.0f,
                          kPitchY * static_cast<float>(last / columns) + 28.0f, 14.0f, theme.mutedText);
    }
}

vexo::AccessInfo Chips::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleList;
    info.name = "Controls found";
    info.value = std::to_string(entries.size());
    return info;
}

} // namespace vexospende::ui
