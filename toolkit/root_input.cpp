// Input routing: view-to-logical positions, the resize grip, double clicks, pointer events
// to the popup, the capture or the widget under the pointer, keys to the focused branch.
#include "toolkit/root.h"

#include "toolkit/clock.h"

#include <array>
#include <cmath>

namespace vexo {

namespace {

// A press counts as a double click within 350 ms of the last release, within 4 logical units of it
// on each axis, and with the same button.
constexpr double kDoubleClickMs = 350.0;
constexpr float kDoubleClickDistance = 4.0f;
// The grip is the 16x16 logical square in the bottom-right corner.
constexpr float kGripSize = 16.0f;

// Toolkit key codes by host key index - 1. Space and Escape trade places.
constexpr std::array<int32_t, 27> kKeyCodes = {1,  2,  3,  4,  5,  6,  7,  8,  10,
                                               9,  11, 12, 13, 14, 16, 17, 18, 19,
                                               20, 21, 22, 23, 24, 25, 26, 27, 28};

// Host keys 1 to 27 map through the table; any other value gives kKeyNone.
int32_t toolkitKeyCode(int32_t hostKey) {
  if (hostKey < 1 || hostKey > static_cast<int32_t>(kKeyCodes.size())) return kKeyNone;
  return kKeyCodes[static_cast<size_t>(hostKey - 1)];
}

// Control characters (typed with Ctrl, or Tab, Return, Escape, Backspace) are never text.
bool isTypedText(uint32_t c) { return c >= 0x20 && !(c >= 127 && c <= 159); }

}  // namespace

// Dividing by view width over logical width: with 400 logical and 800 view units wide, view 100,50
// maps to 50,25.
Point Root::viewToLogical(float x, float y) const {
  const float ratio = logicalSize.w > 0.0f ? static_cast<float>(viewWidth) / logicalSize.w : 0.0f;
  if (ratio > 0.0f) return {x / ratio, y / ratio};
  return {x, y};
}

void Root::handleEvent(const Event& e) {
  const Point logical = viewToLogical(e.x, e.y);
  const float x = logical.x;
  const float y = logical.y;

  // The grip works only while the view can zoom and no popup is open; a left press on it starts a
  // drag unless a widget holds the capture.
  if (zoomable() && popup == nullptr) {
    const float w = logicalSize.w;
    const float h = logicalSize.h;
    if (e.type == kEventPress && e.button == 0 && capture == nullptr &&
        x >= w - kGripSize && x < w && y >= h - kGripSize && y < h) {
      gripDragging = true;
      // gripOffset is the distance from the press to the view's bottom-right corner in view units,
      // so the corner then follows the pointer.
      gripOffset = {static_cast<float>(viewWidth) - e.x, static_cast<float>(viewHeight) - e.y};
      markAllDirty(logicalSize);
      return;
    }
    if (gripDragging) {
      if (e.type == kEventMove) {
        // The zoom is the mean of the vertical and horizontal ratios of wanted view size to
        // logical size. Example: logical 400x300, offset 4,4, pointer at 596,446 gives (450/300 +
        // 600/400) / 2 = 1.5.
        requestZoom(0.5f * ((e.y + gripOffset.y) / h + (e.x + gripOffset.x) / w));
      } else if (e.type == kEventRelease) {
        gripDragging = false;
        markAllDirty(logicalSize);
      }
      // Every event during a grip drag is swallowed.
      return;
    }
  }

  switch (e.type) {
    case kEventPress: {
      // The press is compared with the last release, not the last press.
      const double now = nowMs();
      const bool twice = now - lastReleaseMs <= kDoubleClickMs &&
                         std::fabs(x - lastReleasePos.x) <= kDoubleClickDistance &&
                         std::fabs(y - lastReleasePos.y) <= kDoubleClickDistance &&
                         e.button == lastReleaseButton;
      dispatchPointer(twice ? kPointerDoubleClick : kPointerPress, x, y, e.button, 0.0f, e.shift,
                      e.alt, e.ctrl);
      break;
    }
    case kEventRelease:
      lastReleasePos = {x, y};
      lastReleaseMs = nowMs();
      lastReleaseButton = e.button;
      dispatchPointer(kPointerRelease, x, y, e.button, 0.0f, e.shift, e.alt, e.ctrl);
      break;
    case kEventMove:
      dispatchPointer(kPointerMove, x, y, 0, 0.0f, e.shift, e.alt, e.ctrl);
      break;
    case kEventScroll:
      dispatchPointer(kPointerWheel, x, y, 0, e.scroll, e.shift, e.alt, e.ctrl);
      break;
    case kEventKeyDown: {
      // Tab never reaches widgets; it moves the focus, backwards with Shift.
      if (e.key == kHostKeyTab) {
        focusNext(e.shift);
        break;
      }
      KeyEvent k;
      // Ctrl without Alt and with no key code becomes a shortcut carrying the character, or
      // kKeyNone with its modifiers when there is no character.
      if (e.ctrl && !e.alt && e.key == 0 && e.character != 0) {
        k = {kKeyShortcut, e.character, e.shift, false, true};
      } else if (e.ctrl && !e.alt && e.key == 0) {
        k = {kKeyNone, 0, e.shift, e.alt, e.ctrl};
      } else {
        k = {toolkitKeyCode(e.key), 0, e.shift, e.alt, e.ctrl};
      }
      dispatchKey(k);
      break;
    }
    case kEventKeyUp: {
      if (e.key == kHostKeyTab) break;
      // Key-ups with a key code map like key-downs; one with only a character goes out as a
      // character key.
      if (e.key != 0) {
        dispatchKeyUp({toolkitKeyCode(e.key), 0, e.shift, e.alt, e.ctrl});
      } else if (e.character != 0) {
        dispatchKeyUp({kKeyCharacter, e.character, e.shift, e.alt, e.ctrl});
      }
      break;
    }
    case kEventText:
      // Only characters outside the control ranges reach widgets, and they carry no modifier
      // flags.
      if (isTypedText(e.character)) dispatchKey({kKeyCharacter, e.character, false, false, false});
      break;
    case kEventFocusOut:
      // Losing window focus drops the pointer capture and the tooltip.
      capture = nullptr;
      hideTooltipAndRestartTimer();
      break;
    case kEventTouchBegin:
    case kEventTouchMove:
    case kEventTouchEnd:
    case kEventTouchCancel:
      // The touch phase is the offset from kEventTouchBegin, so the four touch event types are
      // relied on being consecutive.
      handleTouch(e.type - kEventTouchBegin, e.touchId, x, y, nowMs());
      break;
    default:
      break;
  }
}

void Root::hideTooltip() {
  if (!tooltipShown) return;
  tooltipShown = false;
  markAllDirty(logicalSize);
}

// A press or the window losing focus dismisses the tooltip; the hover has to last the
// full delay again before it comes back.
void Root::hideTooltipAndRestartTimer() {
  hideTooltip();
  hoverStartMs = nowMs();
}

// The pointer position always updates; a change of widget restarts the tooltip delay and hides any
// tooltip.
void Root::setHover(Widget* widget, Point point) {
  pointerPos = point;
  if (widget == hovered) return;
  hovered = widget;
  hoverStartMs = nowMs();
  hideTooltip();
}

void Root::dispatchPointer(int32_t kind, float x, float y, int32_t button, float wheel, bool shift,
                           bool alt, bool ctrl) {
  // An open popup takes all pointer input in popup coordinates; a press outside its panels only
  // closes it and is not passed on.
  if (popup != nullptr) {
    const Point local{x - popupRect.x, y - popupRect.y};
    if (kind == kPointerPress && !popup->contains(local)) {
      closePopup();
      return;
    }
    popup->onPointer({kind, local.x, local.y, button, wheel, shift, alt, ctrl, fromTouch});
    if (kind == kPointerRelease) capture = nullptr;
    return;
  }

  // Target order: the capture, then a touch target, then the widget under the pointer, then the
  // content. Hover follows the hit, not the target.
  Widget* hit = hitTestWidget(content.get(), x, y, 0.0f, 0.0f);
  Widget* target = capture != nullptr       ? capture
                   : touchTarget != nullptr ? touchTarget
                   : hit != nullptr         ? hit
                                            : content.get();
  setHover(hit, {x, y});
  pointerWidget = hit;

  const Rect g = target->globalRect();
  const PointerEvent event{kind, x - g.x, y - g.y, button, wheel, shift, alt, ctrl, fromTouch};

  // A touch double tap captures its target and skips the focus and tooltip handling of a press.
  if (kind == kPointerDoubleClick && fromTouch) {
    capture = target;
    target->onPointer(event);
    return;
  }

  // A press focuses a focusable target and takes the capture, so later moves and the release go to
  // it even outside its area.
  if (kind == kPointerPress) {
    hideTooltipAndRestartTimer();
    if (target->focusable) {
      setFocus(target);
    } else if (target == content.get()) {
      setFocus(nullptr);  // a press on the bare content clears the focus
    }
    capture = target;
    const bool handled = target->onPointer(event);
    // An unhandled right-button press runs the binding handler, unless the press opened a popup.
    if (button == 1 && !handled && popup == nullptr) runBindingHandler(target);
    return;
  }

  const bool handled = target->onPointer(event);
  // An unhandled wheel bubbles up through the ancestors, each getting its own local position,
  // until one handles it.
  if (kind == kPointerWheel && !handled) {
    for (Widget* up = target->parent; up != nullptr; up = up->parent) {
      const Rect ug = up->globalRect();
      if (up->onPointer({kPointerWheel, x - ug.x, y - ug.y, button, wheel, shift, alt, ctrl, false})) break;
    }
  }
  // The capture ends only after the target has seen the release.
  if (kind == kPointerRelease) capture = nullptr;
}

void Root::runBindingHandler(Widget* target) {
  // The nearest control (a widget with exactly one binding) goes to the nearest handler at
  // or above it.
  Widget* control = target;
  while (control != nullptr && control->bindings.size() != 1) control = control->parent;
  // If no widget on the branch has exactly one binding, nothing runs.
  for (Widget* w = control; w != nullptr; w = w->parent) {
    if (w->bindingHandler) {
      auto handler = w->bindingHandler;  // the handler may replace itself
      handler(*control, *control->bindings[0]);
      return;
    }
  }
}

// Children are tried last to first, so later children win; ox, oy sum the parent origins, and a
// hidden or disabled widget hides its whole subtree from hits.
Widget* Root::hitTestWidget(Widget* widget, float x, float y, float ox, float oy) const {
  if (widget == nullptr || !widget->visible || !widget->enabled) return nullptr;
  if (!widget->hitTest({x - ox, y - oy})) return nullptr;
  for (auto it = widget->children.rbegin(); it != widget->children.rend(); ++it) {
    const Widget& child = **it;
    if (Widget* hit = hitTestWidget(it->get(), x, y, ox + child.rect.x, oy + child.rect.y)) return hit;
  }
  return widget;
}

Widget* Root::hitTest(float x, float y) const { return hitTestWidget(content.get(), x, y, 0.0f, 0.0f); }

// A popup takes every key. Otherwise the key goes up from the active focus until a widget handles
// it; without an active focus the content gets it, and unhandled keys end at keyHook.
void Root::dispatchKey(const KeyEvent& key) {
  if (popup != nullptr) {
    popup->onKey(key);
    return;
  }
  if (Widget* start = activeFocus()) {
    for (Widget* w = start; w != nullptr; w = w->parent) {
      if (w->onKey(key)) return;
    }
    // If a handler cleared the focus on the way up, the content still gets a turn.
    if (focused == nullptr && content->onKey(key)) return;
  } else if (content->onKey(key)) {
    return;
  }
  if (keyHook) keyHook(key);
}

// Key-ups take the same route, but the content gets a turn after the focused branch only if the
// focus was cleared on the way, and there is no hook.
void Root::dispatchKeyUp(const KeyEvent& key) {
  if (popup != nullptr) {
    popup->onKeyUp(key);
    return;
  }
  if (Widget* start = activeFocus()) {
    for (Widget* w = start; w != nullptr; w = w->parent) {
      if (w->onKeyUp(key)) return;
    }
    if (focused != nullptr) return;
  }
  content->onKeyUp(key);
}

}  // namespace vexo
