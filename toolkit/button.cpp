// Button drawing, clicking and description.
#include "toolkit/button.h"

#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/theme.h"

#include <utility>

namespace vexo {

Button::Button(std::string text, std::function<void()> action)
    : Widget(text), label(std::move(text)), onClick(std::move(action)) {
  focusable = true;
}

void Button::click() {
  // A button disabled while its branch still held the focus or the pointer must not act:
  // it may stand on a page that is no longer shown.
  if (!enabled || !onClick) return;
  // A copy runs: the action may destroy this button, and its own callable with it.
  const std::function<void()> action = onClick;
  action();
}

void Button::paint(Canvas& canvas, const Theme& theme) {
  const uint32_t face = !enabled ? theme.line : pressed ? theme.accent : theme.surface;
  gfx::Context& context = canvas.context();
  context.setFillStyle(face);
  context.fillRoundRect(canvas.originX, canvas.originY, rect.w, rect.h, theme.radius, theme.radius);
  if (theme.regular != nullptr) {
    theme.regular->drawCentered(canvas, label, rect.w * 0.5f, rect.h * 0.5f + 5.0f, 14.0f,
                                pressed ? theme.background : theme.text);
  }
}

bool Button::onPointer(const PointerEvent& event) {
  if (event.kind == kPointerPress) {
    if (!enabled) return false;
    pressed = true;
    repaint();
    return true;
  }
  if (event.kind != kPointerRelease) return false;
  const bool inside = event.x >= 0.0f && event.y >= 0.0f && event.x < rect.w && event.y < rect.h;
  const bool clicked = pressed && inside;
  pressed = false;
  repaint();
  // Last: the action may remove this very button.
  if (clicked) click();
  return true;
}

bool Button::onKey(const KeyEvent& event) {
  if (!enabled) return false;
  if (event.code != kKeyEnter && event.code != kKeySpace) return false;
  click();
  return true;
}

AccessInfo Button::access() const {
  AccessInfo info;
  info.role = kRolePushButton;
  info.name = label;
  Button* self = const_cast<Button*>(this);
  info.actions.push_back({"press", [self] { self->click(); }});
  return info;
}

}  // namespace vexo
