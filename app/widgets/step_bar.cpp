// Steps after the current one cannot be jumped to: the wizard reaches them only through
// its own buttons, which check that the step before is complete.
#include "app/widgets/step_bar.h"

#include "app/widgets/cell_index.h"
#include "app/widgets/widget_paint.h"

#include <cstdint>
#include <string>

namespace vexospende::ui {

namespace {

// The capital of a letter of the interface languages (Latin with diacritics, Greek,
// Cyrillic); other characters are their own capital. Greek capitals drop the tonos, as
// Greek text set in capitals does; the dialytika stays.
std::uint32_t capitalOf(std::uint32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    const bool evenCapital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x218 && c <= 0x21B);
    const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenCapital && c % 2 == 1) || (oddCapital && c % 2 == 0)) return c - 1;
    switch (c) {
    case 0xFF: return 0x178;
    case 0x131: return 'I';
    case 0x17F: return 'S';
    case 0x3C2: return 0x3A3;                 // final sigma
    case 0x386: case 0x3AC: return 0x391;     // alpha with tonos
    case 0x388: case 0x3AD: return 0x395;
    case 0x389: case 0x3AE: return 0x397;
    case 0x38A: case 0x3AF: return 0x399;
    case 0x38C: case 0x3CC: return 0x39F;
    case 0x38E: case 0x3CD: return 0x3A5;
    case 0x38F: case 0x3CE: return 0x3A9;
    case 0x390: case 0x3CA: return 0x3AA;     // iota with dialytika (and tonos)
    case 0x3B0: case 0x3CB: return 0x3AB;     // upsilon with dialytika (and tonos)
    default: return c;
    }
}

// Every letter these languages use lies below U+0800, two bytes in UTF-8, and so do their
// capitals; any other byte, well-formed or not, passes through unchanged.
std::string capitals(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool pair = lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
                          (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (lead >= 0x80 && !pair) {
            out += text[i];
            continue;
        }
        std::uint32_t c = lead;
        if (pair) c = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
        if (c == 0xDF) {  // sharp s has no single capital in common use
            out += "SS";
            continue;
        }
        const std::uint32_t capital = capitalOf(c);
        if (capital < 0x80) {
            out += static_cast<char>(capital);
        } else {
            out += static_cast<char>(0xC0 | capital >> 6);
            out += static_cast<char>(0x80 | (capital & 0x3F));
        }
    }
    return out;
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
        const std::string text = std::to_string(i + 1) + "  " + capitals(labels[i]);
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
