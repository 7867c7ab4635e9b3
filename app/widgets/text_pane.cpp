// The report preview keeps its blanks (JSON indentation) and breaks only where a line is too
// wide. A line is measured only where a whole character ends: measuring half a UTF-8
// sequence would judge the width by a glyph that is not there.
#include "app/widgets/text_pane.h"

#include "app/widgets/wheel_scroll.h"
#include "app/widgets/widget_paint.h"

#include <algorithm>

namespace vexospende::ui {

namespace {

constexpr float kTextSize = 13.0f;
constexpr float kLineHeight = 19.0f;
constexpr float kWheelStep = 3.0f * kLineHeight;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

TextPane::TextPane() : vexo::Widget(std::string()) {}

std::vector<std::string> TextPane::wrapLines(const vexo::Font& font, const std::string& text, float size,
                                             float width, float canvasScale) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        line += c;
        const bool characterEnds = i + 1 == text.size() || !isContinuation(text[i + 1]);
        // Without a blank past the first byte there is nowhere to break, so the width need
        // not be known: a long run without blanks costs no measuring.
        const std::size_t blank = line.rfind(' ');
        if (!characterEnds || blank == std::string::npos || blank == 0 ||
            !(font.measure(line, size, canvasScale) > width)) {
            continue;
        }
        lines.push_back(line.substr(0, blank));
        line.erase(0, blank + 1);
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

void TextPane::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    fillRoundRect(canvas, 0.0f, 0.0f, w, h, theme.radius, kDarkWell);
    vexo::Font& regular = *theme.regular;
    {
        const vexo::gfx::StateGuard state(canvas.context());
        clipLocal(canvas, 6.0f, 6.0f, w - 12.0f, h - 12.0f);
        const std::vector<std::string> lines = wrapLines(regular, text, kTextSize, w - 28.0f, canvas.scale);
        lineCount = static_cast<std::int32_t>(std::min<std::size_t>(lines.size(), INT32_MAX));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const float y = kLineHeight * static_cast<float>(k) + 24.0f - scroll;
            if (y > h + kLineHeight) {
                break;
            }
            if (y >= 0.0f) {
                regular.draw(canvas, lines[k], 14.0f, y, kTextSize, kBrightMark);
            }
        }
    }
    if (scroll > 0.5f) {
        regular.drawRight(canvas, "^", w - 10.0f, 18.0f, kTextSize, theme.mutedText);
    }
    const float limit = kLineHeight * static_cast<float>(lineCount) + 14.0f - h;
    if ((limit > 0.0f && scroll < limit - 0.5f) || (limit <= 0.0f && scroll < -0.5f)) {
        regular.drawRight(canvas, "v", w - 10.0f, h - 8.0f, kTextSize, theme.mutedText);
    }
}

bool TextPane::onPointer(const vexo::PointerEvent& event) {
    if (event.kind != vexo::kPointerWheel) {
        return false;
    }
    const float contentHeight = kLineHeight * static_cast<float>(lineCount) + 14.0f;
    scroll = scrolledByWheel(scroll, event.wheel, kWheelStep, contentHeight - rect.h);
    repaint();
    return true;
}

vexo::AccessInfo TextPane::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleText;
    info.name = "Result";
    info.value = text;
    return info;
}

} // namespace vexospende::ui
