// The box sits at the widget's left whatever its size; the rest of the rectangle is the
// label's, and pressing anywhere on it toggles too.
#include "app/widgets/check.h"

#include "app/widgets/widget_paint.h"

#include <utility>

namespace vexospende::ui {

// Focusable so it can take the Enter and Space keys. onToggle may be empty, in which case toggling
// only flips and repaints.
Check::Check(std::string id, std::string label, bool ticked, std::function<void(bool)> onToggle)
    : vexo::Widget(std::move(id)), label(std::move(label)), ticked(ticked), onToggle(std::move(onToggle)) {
    focusable = true;
}

// The flag flips before the callback runs, so onToggle receives the new value and sees `ticked`
// already updated. The repaint comes last, so anything the callback changed is painted too.
void Check::toggle() {
    ticked = !ticked;
    if (onToggle) {
        onToggle(ticked);
    }
    repaint();
}

// The box is a 22 x 22 square at y 4 holding a 20 x 20 well. The tick is two strokes, from (5, 16)
// to (10, 21) to (18, 9). These strokes go straight to the graphics context, so the canvas origin
// is added by hand; the StateGuard restores the stroke settings afterwards.
void Check::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    fillRoundRect(canvas, 0.0f, 4.0f, 22.0f, 22.0f, 4.0f, theme.surface);
    fillRoundRect(canvas, 1.0f, 5.0f, 20.0f, 20.0f, 3.0f, kDarkWell);
    if (ticked) {
        vexo::gfx::Context& context = canvas.context();
        const vexo::gfx::StateGuard state(context);
        context.setStrokeStyle(kBrightMark);
        context.setStrokeWidth(3.0);
        context.setStrokeCaps(vexo::gfx::StrokeCap::round);
        const float x = canvas.originX;
        const float y = canvas.originY;
        context.strokeLine(x + 5.0f, y + 16.0f, x + 10.0f, y + 21.0f);
        context.strokeLine(x + 10.0f, y + 21.0f, x + 18.0f, y + 9.0f);
    }
    theme.regular->draw(canvas, label, 34.0f, 21.0f, 14.0f, theme.text);
}

// Only a press toggles; release and move return false. The press may land anywhere in the
// rectangle, not only on the box.
bool Check::onPointer(const vexo::PointerEvent& event) {
    if (event.kind != vexo::kPointerPress) {
        return false;
    }
    toggle();
    return true;
}

bool Check::onKey(const vexo::KeyEvent& event) {
    if (event.code != vexo::kKeyEnter && event.code != vexo::kKeySpace) {
        return false;
    }
    toggle();
    return true;
}

// The value is reported as "on" or "off".
vexo::AccessInfo Check::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleToggle;
    info.name = label;
    info.value = ticked ? "on" : "off";
    return info;
}

} // namespace vexospende::ui
