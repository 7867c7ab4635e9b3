// The pressed look follows the button's own pressed flag, so there is one flag to keep right.
#include "app/widgets/act.h"

#include "app/widgets/widget_paint.h"

#include <utility>

namespace vexospende::ui {

namespace {

constexpr std::uint32_t kDisabledCaption = 0xff8e8b83;
constexpr float kOutline = 1.5f;

} // namespace

Act::Act(std::string label, std::function<void()> onClick)
    : vexo::Button(label, std::move(onClick)), caption(std::move(label)) {}

void Act::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    const float r = theme.radius;
    if (!enabled) {
        fillRoundRect(canvas, 0.0f, 0.0f, w, h, r, theme.line);
        fillRoundRect(canvas, kOutline, kOutline, w - 2.0f * kOutline, h - 2.0f * kOutline, r, theme.background);
        theme.regular->drawCentered(canvas, caption, w / 2.0f, h / 2.0f + 5.0f, 14.0f, kDisabledCaption);
        return;
    }
    fillRoundRect(canvas, 0.0f, 0.0f, w, h, r, pressed ? theme.accent : kRaisedFace);
    fillRect(canvas, 8.0f, h - 3.0f, w - 16.0f, 2.0f, pressed ? theme.background : kBrightMark);
    boldFace(theme).drawCentered(canvas, caption, w / 2.0f, h / 2.0f + 5.0f, 14.0f,
                                 pressed ? theme.background : theme.text);
}

bool Act::onPointer(const vexo::PointerEvent& event) {
    // Before the button's handling: its click may remove this very widget.
    repaint();
    return vexo::Button::onPointer(event);
}

} // namespace vexospende::ui
