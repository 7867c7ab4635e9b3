// Library events to toolkit events: the modal filter, keys with the zoom shortcuts and
// the key filter, pointer input without the mouse messages made from touch, focus,
// configure of a resizable view, and files or text dragged over and dropped.
#include "host/window_impl.h"

#include "host/host_trace.h"
#include "host/key_translation.h"
#include "host/size_rules.h"
#include "host/uri_list.h"
#include "host/utf8_sanitize.h"
#include "prefs/zoom.h"
#include "toolkit/clock.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vexo {

namespace {

// Mouse messages that the system makes from touch carry this signature in their extra
// information; the pen's differs in the bits this mask keeps.
constexpr ULONG_PTR kTouchSignatureMask = 0xFFFFFF80;
constexpr ULONG_PTR kTouchSignature = 0xFF515780;
// After a touch, mouse input near it for this long is the system's echo of that touch.
constexpr double kEchoWhileFingerDownMs = 5000.0;
constexpr double kEchoAfterTouchMs = 600.0;
constexpr double kEchoDistance = 80.0;
// Dropped text handed to the view is cut to this many bytes.
constexpr size_t kDroppedTextLimit = 65536;

// Only shift, ctrl and alt are copied; any other bits in state are ignored.
void setModifiers(Event& event, uint32_t state) {
  event.shift = (state & WINLIB_MOD_SHIFT) != 0;
  event.ctrl = (state & WINLIB_MOD_CTRL) != 0;
  event.alt = (state & WINLIB_MOD_ALT) != 0;
}

// Button press is not listed: blockedByModalChild handles it apart, raising the modal child
// instead of only dropping the event.
bool isInputKind(uint32_t kind) {
  switch (kind) {
    case WINLIB_KEY_PRESS:
    case WINLIB_KEY_RELEASE:
    case WINLIB_TEXT:
    case WINLIB_BUTTON_RELEASE:
    case WINLIB_MOTION:
    case WINLIB_SCROLL:
    case WINLIB_DATA: return true;
    default: return false;
  }
}

// Lower is better; -1 for types that are not text.
int textTypeRank(const char* type) {
  // Exact, case-sensitive matches only; a type with other parameters, such as another charset,
  // ranks -1.
  if (!type) return -1;
  if (std::strcmp(type, "text/plain;charset=utf-8") == 0) return 0;
  if (std::strcmp(type, "UTF8_STRING") == 0) return 1;
  if (std::strcmp(type, "text/plain") == 0) return 2;
  return -1;
}

bool hasActiveTouch(const TouchSlot (&slots)[kTouchSlotCount]) {
  return std::any_of(std::begin(slots), std::end(slots), [](const TouchSlot& slot) { return slot.active; });
}

}  // namespace

// eventDepth counts nested handling, so close() called from inside onEvent defers instead of
// unrealizing the view mid-event; the library always gets success, even for a null handle or
// event.
WinlibStatus eventTrampoline(WinlibView* view, const WinlibEvent* event) {
  Window::Impl* d = implOf(view);
  if (!d || !event) return WINLIB_SUCCESS;
  ++d->eventDepth;
  d->onEvent(*event);
  --d->eventDepth;
  return WINLIB_SUCCESS;
}

// Events that arrive after the view is gone are dropped here, so callers need no check of their
// own.
void Window::Impl::deliver(const Event& event) {
  if (View* target = liveView()) target->handleEvent(event);
}

// Does nothing when there is no native view.
void Window::Impl::repaintSoon() {
  if (view) winlibObscureView(view);
}

namespace {

// State shared by the event steps below, so that each reads as one rule.
struct EventSteps {
  // A reference, so each step acts on the window's live state; an EventSteps lives for one onEvent
  // call only.
  Window::Impl& d;

  // Library coordinates are pixels; dividing by scale gives the view's logical units, so x 300 at
  // scale 1.5 becomes 200.
  Event pointerEvent(int32_t type, double x, double y, uint32_t state) const {
    Event e;
    e.type = type;
    e.x = static_cast<float>(x / d.scale);
    e.y = static_cast<float>(y / d.scale);
    setModifiers(e, state);
    return e;
  }

  // Two tests: the message's signature, then, once any touch was seen, time and distance from the
  // last touch; with no finger down, a touch at (100, 100) and a click 300 ms later at (150, 140),
  // about 64 away, is dropped, while the same click 700 ms later passes.
  bool isTouchEcho(double x, double y) const {
    if ((GetMessageExtraInfo() & kTouchSignatureMask) == kTouchSignature) return true;
    if (!d.touchSeen) return false;
    const double echoMs = hasActiveTouch(d.touchSlots) ? kEchoWhileFingerDownMs : kEchoAfterTouchMs;
    return nowMs() - d.lastTouchMs <= echoMs && std::hypot(x - d.lastTouchX, y - d.lastTouchY) <= kEchoDistance;
  }

  void key(const WinlibKeyEvent& k) const {
    Event e;
    const bool press = k.kind == WINLIB_KEY_PRESS;
    e.type = press ? kEventKeyDown : kEventKeyUp;
    setModifiers(e, k.state);
    e.key = hostKeyIndex(k.key);
    e.character = keyCharacter(press, k.key, e.ctrl, e.alt);
    if (press) {
      // Zoom shortcuts act on presses only and are consumed: neither the key filter nor the view
      // sees them, and each step is relative to the base scale.
      switch (zoomKeyOf(k.key, e.ctrl, e.alt)) {
        case ZoomKey::stepUp: stepZoom(+1, d.baseScale); return;
        case ZoomKey::stepDown: stepZoom(-1, d.baseScale); return;
        case ZoomKey::reset: resetZoom(); return;
        case ZoomKey::none: break;
      }
    }
    // The filter sees the event after zoom handling; returning true keeps it from the view and
    // skips the repaint.
    if (d.keyFilter && d.keyFilter(e)) return;
    d.deliver(e);
    // Releases and unmapped keys (key 0) do not ask for a repaint.
    if (press && e.key != 0) d.repaintSoon();
  }

  void text(const WinlibTextEvent& t) const {
    Event e;
    e.type = kEventText;
    e.character = t.character;
    if (d.keyFilter && d.keyFilter(e)) return;
    d.deliver(e);
    d.repaintSoon();
  }

  void button(const WinlibButtonEvent& b) const {
    // Echoed touch clicks are dropped before buttonDown changes or focus moves.
    if (isTouchEcho(b.x, b.y)) return;
    const bool press = b.kind == WINLIB_BUTTON_PRESS;
    // buttonDown follows the last button event seen, whichever button it was; motion repaints only
    // while it is set.
    d.buttonDown = press;
    // Focus is taken on press, so key events follow the click.
    if (press) winlibGrabFocus(d.view);
    Event e = pointerEvent(press ? kEventPress : kEventRelease, b.x, b.y, b.state);
    e.button = static_cast<int32_t>(b.button);
    d.deliver(e);
    d.repaintSoon();
  }

  void motion(const WinlibMotionEvent& m) const {
    if (isTouchEcho(m.x, m.y)) return;
    d.deliver(pointerEvent(kEventMove, m.x, m.y, m.state));
    // Hover moves still reach the view but ask for no repaint.
    if (d.buttonDown) d.repaintSoon();
  }

  // Scroll skips the touch echo test and carries only the vertical delta.
  void scroll(const WinlibScrollEvent& s) const {
    Event e = pointerEvent(kEventScroll, s.x, s.y, s.state);
    e.scroll = static_cast<float>(s.dy);
    d.deliver(e);
    d.repaintSoon();
  }

  void configure(const WinlibConfigureEvent& c) const {
    // Only a resizable view follows system resizes; for any other, configure is ignored.
    if (!d.zoomable()) return;
    if (timingOn()) std::fprintf(stderr, "VEXO_GUI_SRC frame: X configure %dx%d\n", c.width, c.height);
    const int width = c.width;
    const int height = c.height;
    // A zero width or height is ignored.
    if (width == 0 || height == 0) return;
    int currentWidth = 0;
    int currentHeight = 0;
    d.pixelSizeNow(currentWidth, currentHeight);
    // Sizes within one pixel of the current one are treated as rounding of the same logical size:
    // current 801x600 with a configure of 800x600 does nothing.
    if (std::abs(currentWidth - width) <= 1 && std::abs(currentHeight - height) <= 1) return;
    int logicalW = 0;
    int logicalH = 0;
    // The pixel size becomes a logical size within the view's limits.
    d.constrainLogical(width, height, logicalW, logicalH);
    // keepCurrent is true only when the logical size scales back to exactly the configured pixels:
    // at scale 1.25, 1000x750 gives 800x600 and then 1000x750 again; if constrainLogical returned
    // a different size, such as 640 for a 600-pixel width at scale 1, it is false.
    const bool keepCurrent = std::lroundf(logicalW * d.scale) == width && std::lroundf(logicalH * d.scale) == height;
    d.setSizeNow(logicalW, logicalH, keepCurrent);
  }

  void dragOffer(const WinlibDataOfferEvent& offer) const {
    // Only drag offers are handled; offers for any other clipboard are ignored.
    if (offer.clipboard != WINLIB_CLIPBOARD_DRAG) return;
    const uint32_t types = winlibGetNumClipboardTypes(d.view, WINLIB_CLIPBOARD_DRAG);
    // Accepting delivers the data at once, at the point given here: the offer's.
    const WinlibRect at{offer.x, offer.y, 0.0, 0.0};
    // The logical offer point is stored for the view calls here and in later steps.
    d.dragX = static_cast<float>(offer.x / d.scale);
    d.dragY = static_cast<float>(offer.y / d.scale);
    int bestRank = -1;
    uint32_t bestIndex = 0;
    // A uri list anywhere among the types wins at once; text types before it are only ranked, and
    // types after it are never looked at.
    for (uint32_t index = 0; index < types; ++index) {
      const char* type = winlibGetClipboardType(d.view, WINLIB_CLIPBOARD_DRAG, index);
      if (type && std::strcmp(type, "text/uri-list") == 0) {
        // The first offer of a hover and the later ones differ only in the first argument, chosen
        // by dragHovering; the offer is accepted only if the view takes the files.
        const bool accepted = d.liveView() && d.liveView()->dragFiles(d.dragHovering ? 1 : 0, {}, d.dragX, d.dragY);
        // Set even when the view refuses, so updateNow tells the view once no drag types remain.
        d.dragHovering = true;
        if (accepted) winlibAcceptOffer(d.view, &offer, index, at);
        d.repaintSoon();
        return;
      }
      const int rank = textTypeRank(type);
      // The lowest rank wins and on a tie the earlier index stays: types [text/plain, UTF8_STRING]
      // pick index 1.
      if (rank >= 0 && (bestRank < 0 || rank < bestRank)) {
        bestRank = rank;
        bestIndex = index;
      }
    }
    // Text is accepted only when some text type exists and the view wants text at this point.
    if (bestRank >= 0 && d.liveView() && d.liveView()->dragText(1, {}, d.dragX, d.dragY)) {
      winlibAcceptOffer(d.view, &offer, bestIndex, at);
    }
    d.repaintSoon();
  }

  void drop(const WinlibDataEvent& data) const {
    if (data.clipboard != WINLIB_CLIPBOARD_DRAG) return;
    size_t length = 0;
    // The library fills length; bytes may be null, which every branch below checks.
    const auto* bytes = static_cast<const char*>(winlibGetClipboard(d.view, WINLIB_CLIPBOARD_DRAG, data.typeIndex, &length));
    const char* type = winlibGetClipboardType(d.view, WINLIB_CLIPBOARD_DRAG, data.typeIndex);
    // The drop's own point: the system sends no offer before a shell drop, so the last
    // offer's position may be stale or missing.
    const float x = static_cast<float>(data.x / d.scale);
    const float y = static_cast<float>(data.y / d.scale);
    View* target = d.liveView();
    // Any type that is not a ranked text type, a uri list included, is read as files.
    if (textTypeRank(type) < 0) {
      // The drop ends the hover, so updateNow will not report it as ended again.
      d.dragHovering = false;
      std::vector<std::string> paths;
      // A missing or empty payload gives no paths.
      if (bytes && length > 0) paths = parseUriList(std::string(bytes, length));
      // With no paths the view gets the other call, with no data and the point at 0, 0.
      if (target && !paths.empty()) {
        target->dragFiles(3, paths, x, y);
      } else if (target) {
        target->dragFiles(2, {}, 0.0f, 0.0f);
      }
    } else if (target && bytes && length > 0) {
      // Dropped text is sanitized, then cut on a character boundary at 64 KiB, as clipboard text
      // is.
      std::string text = sanitizeUtf8(std::string(bytes, length));
      cutAtCharacter(text, kDroppedTextLimit);
      target->dragText(3, text, x, y);
    } else if (target) {
      // A text type with no payload gets the same call with no data as an empty file drop.
      target->dragText(2, {}, 0.0f, 0.0f);
    }
    d.repaintSoon();
  }
};

}  // namespace

// The first open modal child; a child that is modal but not open does not count.
Window* Window::Impl::openModalChild() const {
  for (Window* child : children) {
    if (child->impl->open && child->impl->modal) return child;
  }
  return nullptr;
}

// With no open modal child every event passes.
bool Window::Impl::blockedByModalChild(const WinlibEvent& event) {
  Window* child = openModalChild();
  if (!child) return false;
  // Input is swallowed, and buttonDown is cleared so that no press in this window outlives the
  // modal child's appearance.
  if (isInputKind(event.kind)) {
    buttonDown = false;
    return true;
  }
  // A click in the blocked window brings the modal child forward instead.
  if (event.kind == WINLIB_BUTTON_PRESS) {
    child->impl->raiseNow();
    return true;
  }
  // Drag offers are refused too; configure, expose, close and focus events still reach this
  // window.
  return event.kind == WINLIB_DATA_OFFER;
}

void Window::Impl::onEvent(const WinlibEvent& event) {
  if (blockedByModalChild(event)) return;
  const EventSteps steps{*this};
  switch (event.kind) {
    case WINLIB_CONFIGURE: steps.configure(event.configure); break;
    case WINLIB_EXPOSE:
      if (timingOn()) {
        std::fprintf(stderr, "VEXO_GUI_SRC frame: expose event %.0f,%.0f %.0fx%.0f (full repaint)\n",
                     static_cast<double>(event.expose.x), static_cast<double>(event.expose.y),
                     static_cast<double>(event.expose.width), static_cast<double>(event.expose.height));
      }
      // Every expose copies the whole frame, whatever area the event names.
      paintFrameNow(false);
      break;
    case WINLIB_CLOSE:
      // The close request only calls the handler; the window stays open unless the handler closes
      // it.
      if (closeHandler) closeHandler();
      break;
    case WINLIB_FOCUS_IN:
    case WINLIB_FOCUS_OUT: {
      const bool focused = event.kind == WINLIB_FOCUS_IN;
      // Focus events may come while the window goes away (the system activating it when a
      // child closes): without a view there is nobody to tell.
      if (!liveView()) break;
      Event e;
      e.type = focused ? kEventFocusIn : kEventFocusOut;
      deliver(e);
      // The handler hears a focus change only while a view is live, and after the view does.
      if (focusHandler) focusHandler(focused);
      break;
    }
    case WINLIB_KEY_PRESS:
    case WINLIB_KEY_RELEASE: steps.key(event.key); break;
    case WINLIB_TEXT: steps.text(event.text); break;
    case WINLIB_BUTTON_PRESS:
    case WINLIB_BUTTON_RELEASE: steps.button(event.button); break;
    case WINLIB_MOTION: steps.motion(event.motion); break;
    case WINLIB_SCROLL: steps.scroll(event.scroll); break;
    case WINLIB_DATA_OFFER: steps.dragOffer(event.offer); break;
    case WINLIB_DATA: steps.drop(event.data); break;
    default: break;
  }
}

}  // namespace vexo
