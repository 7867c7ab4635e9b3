// The window procedure: offers every message to the view's native hook, then turns the
// messages the library knows into events and dispatches them to the view.
#include "internals.h"

#include <shellapi.h>
#include <windowsx.h>

#include <cstddef>

namespace winlib {

namespace {

// Private messages above WM_USER. windowProcedure posts the close one in place of WM_CLOSE, and
// the client one becomes a WINLIB_CLIENT event built from wParam and lParam.
constexpr UINT kCloseMessage = WM_USER + 50;
constexpr UINT kClientMessage = WM_USER + 52;
// Only timer ids at or above this base produce timer events. The event reports the id minus the
// base, e.g. 9472 gives 2.
constexpr UINT_PTR kTimerIdBase = 9470;
// Bit 30 of a key message's lParam, set when the key was already down, i.e. an auto-repeat.
constexpr LPARAM kRepeatBit = 0x40000000;
// One wheel notch in the units that wheel messages report (WHEEL_DELTA).
constexpr double kWheelNotch = 120.0;

// Returns the view that winlibRealize stored, or null before that.
WinlibView* viewOfWindow(HWND window) {
  return reinterpret_cast<WinlibView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Maps internal flags to style bits: a maximised window sets both TALL and WIDE, and a minimised
// one sets HIDDEN.
uint32_t configureStyle(const WinlibView* view) {
  const ViewInternals& internals = *view->internals;
  uint32_t style = 0;
  if (view->resizing) style |= WINLIB_VIEW_RESIZING;
  if (internals.mapped) style |= WINLIB_VIEW_MAPPED;
  if (internals.fullscreen) style |= WINLIB_VIEW_FULLSCREEN;
  if (internals.minimised) style |= WINLIB_VIEW_HIDDEN;
  if (internals.maximised) style |= WINLIB_VIEW_TALL | WINLIB_VIEW_WIDE;
  return style;
}

// Narrows to the 16-bit record fields, so larger values are cut to 16 bits.
template <typename Record>
void setArea(Record& record, const RECT& rect) {
  record.x = static_cast<int16_t>(rect.left);
  record.y = static_cast<int16_t>(rect.top);
  record.width = static_cast<uint16_t>(rect.right - rect.left);
  record.height = static_cast<uint16_t>(rect.bottom - rect.top);
}

WinlibEvent configureEvent(const WinlibView* view, HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // An embedded view reports where it sits in its parent; a top-level one, on the screen.
  MapWindowPoints(window, view->parent, reinterpret_cast<POINT*>(&rect), 2);
  WinlibEvent event{};
  event.configure.kind = WINLIB_CONFIGURE;
  setArea(event.configure, rect);
  event.configure.style = configureStyle(view);
  return event;
}

// Reads the update rectangle without validating it, so a later BeginPaint still sees the same
// region.
WinlibEvent exposeEvent(HWND window) {
  RECT rect{};
  GetUpdateRect(window, &rect, FALSE);
  WinlibEvent event{};
  event.expose.kind = WINLIB_EXPOSE;
  setArea(event.expose, rect);
  return event;
}

// The fields every pointer event shares; they sit at the same place in each record, so
// one filler serves them all.
template <typename Record>
constexpr bool sharesPointerFields() {
  return offsetof(Record, time) == offsetof(WinlibMotionEvent, time) &&
         offsetof(Record, x) == offsetof(WinlibMotionEvent, x) && offsetof(Record, y) == offsetof(WinlibMotionEvent, y) &&
         offsetof(Record, xRoot) == offsetof(WinlibMotionEvent, xRoot) &&
         offsetof(Record, yRoot) == offsetof(WinlibMotionEvent, yRoot) &&
         offsetof(Record, state) == offsetof(WinlibMotionEvent, state);
}
// Breaks the build if a record's layout drifts, since all four record types are filled by
// fillPointer through the union's motion member.
static_assert(sharesPointerFields<WinlibCrossingEvent>() && sharesPointerFields<WinlibButtonEvent>() &&
              sharesPointerFields<WinlibScrollEvent>());

// Root coordinates are the client point mapped to the screen. Time and modifiers come from the
// current message.
void fillPointer(WinlibMotionEvent& event, HWND window, POINT client) {
  POINT screen = client;
  ClientToScreen(window, &screen);
  event.time = messageTime();
  event.x = client.x;
  event.y = client.y;
  event.xRoot = screen.x;
  event.yRoot = screen.y;
  event.state = modifierState();
}

POINT clientPointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Used for WM_MOUSELEAVE, which carries no position: the cursor is read and mapped into the client
// area.
POINT cursorClientPoint(HWND window) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  return point;
}

// Filled as a motion record first, then kind and mode are set through crossing. Mode is always 0
// here.
WinlibEvent crossingEvent(uint32_t kind, HWND window, POINT client) {
  WinlibEvent event{};
  fillPointer(event.motion, window, client);
  event.crossing.kind = kind;
  event.crossing.mode = 0;
  return event;
}

// Button messages carry the client position in lParam, unlike wheel messages.
WinlibEvent buttonEvent(uint32_t kind, HWND window, LPARAM lParam, uint32_t button) {
  WinlibEvent event{};
  fillPointer(event.motion, window, clientPointOf(lParam));
  event.button.kind = kind;
  event.button.button = button;
  return event;
}

WinlibEvent scrollEvent(HWND window, WPARAM wParam, LPARAM lParam, bool horizontal) {
  // Wheel messages carry the screen position.
  POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(window, &client);
  WinlibEvent event{};
  fillPointer(event.motion, window, client);
  event.scroll.kind = WINLIB_SCROLL;
  // Delta over 120: 240 gives 2.0 up, and -120 gives -1.0 down. A zero delta is reported as down
  // or left.
  const double notches = GET_WHEEL_DELTA_WPARAM(wParam) / kWheelNotch;
  if (horizontal) {
    event.scroll.dx = notches;
    event.scroll.direction = notches > 0 ? WINLIB_SCROLL_RIGHT : WINLIB_SCROLL_LEFT;
  } else {
    event.scroll.dy = notches;
    event.scroll.direction = notches > 0 ? WINLIB_SCROLL_UP : WINLIB_SCROLL_DOWN;
  }
  return event;
}

// Writes one to four bytes with no terminator into the caller's buffer. Example: U+00E9 gives C3
// A9, and U+1F600 gives F0 9F 98 80. takeCharacter turns values above U+10FFFF into U+FFFD before
// they get here.
size_t encodeUtf8(uint32_t codePoint, char* out) {
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

// Fills a key record first so the text event shares fillKeyPosition. Keycode is bits 16 to 23 of
// lParam, the scan code. The string stays NUL-terminated because the event is zeroed and at most
// four of its eight bytes are written.
WinlibEvent textEvent(HWND window, uint32_t codePoint, LPARAM lParam) {
  WinlibEvent event{};
  WinlibKeyEvent key{};
  key.time = messageTime();
  fillKeyPosition(window, key);
  key.state = modifierState();
  key.keycode = static_cast<uint32_t>((lParam >> 16) & 0xFF);
  event.text.time = key.time;
  event.text.x = key.x;
  event.text.y = key.y;
  event.text.xRoot = key.xRoot;
  event.text.yRoot = key.yRoot;
  event.text.state = key.state;
  event.text.keycode = key.keycode;
  event.text.kind = WINLIB_TEXT;
  event.text.key = codePoint;
  event.text.character = codePoint;
  encodeUtf8(codePoint, event.text.string);
  return event;
}

// WM_CHAR brings UTF-16 units: a character outside the basic plane comes as a high
// surrogate followed by a low one, and only the pair makes one event. A surrogate
// without its partner is reported as U+FFFD.
bool takeCharacter(ViewInternals& internals, WPARAM wParam, uint32_t& codePoint, bool& orphan) {
  constexpr uint32_t kReplacement = 0xFFFD;
  // orphan reports a high surrogate still waiting from an earlier message. Every path except a low
  // surrogate leaves it set, so the caller emits U+FFFD before the new character.
  orphan = internals.pendingHighSurrogate != 0;
  // Values wider than one unit are taken whole; those beyond U+10FFFF become U+FFFD.
  if (wParam > 0xFFFF) {
    internals.pendingHighSurrogate = 0;
    codePoint = wParam <= 0x10FFFF ? static_cast<uint32_t>(wParam) : kReplacement;
    return true;
  }
  const auto unit = static_cast<wchar_t>(wParam);
  // A high surrogate is held back and produces nothing yet. A second one in a row makes the first
  // an orphan.
  if (IS_HIGH_SURROGATE(unit)) {
    internals.pendingHighSurrogate = unit;
    return false;
  }
  if (IS_LOW_SURROGATE(unit)) {
    const wchar_t high = internals.pendingHighSurrogate;
    internals.pendingHighSurrogate = 0;
    orphan = false;
    // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate with
    // nothing pending becomes U+FFFD.
    codePoint = high ? 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (uint32_t(unit) - 0xDC00) : kReplacement;
    return true;
  }
  internals.pendingHighSurrogate = 0;
  codePoint = unit;
  return true;
}

// Takes the event by value, so the flags are set without touching the caller's record.
WinlibStatus dispatchWithFlags(WinlibView* view, WinlibEvent event, uint32_t flags) {
  event.any.flags = flags;
  return winlibDispatchEvent(view, &event);
}

}  // namespace

LRESULT handleMessage(WinlibView* view, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Marks events from messages that another thread sent; ISMEX_NOSEND means the message was not
  // sent at all.
  const uint32_t flags = InSendMessageEx(nullptr) != ISMEX_NOSEND ? WINLIB_IS_SEND_EVENT : 0;
  if (view->nativeFunc) {
    const WinlibNativeMessage native{message, static_cast<uint64_t>(wParam), static_cast<int64_t>(lParam)};
    // A nonzero hook result ends handling and returns 0, so neither an event nor DefWindowProcW
    // follows.
    if (view->nativeFunc(view, &native)) return 0;
  }
  ViewInternals& internals = *view->internals;
  WinlibEvent event{};
  // Dispatches extra events at once, ahead of the message's main event at the end. For example,
  // LOOP_ENTER precedes the configure event of WM_ENTERSIZEMOVE.
  const auto dispatchNow = [&](const WinlibEvent& now) { dispatchWithFlags(view, now, flags); };
  const auto dispatchSimpleNow = [&](uint32_t kind) {
    WinlibEvent simple{};
    simple.any.kind = kind;
    dispatchNow(simple);
  };

  // Cases that break without filling event still reach the dispatch below, carrying a zeroed
  // record whose kind is WINLIB_NOTHING.
  switch (message) {
    case WM_SETFOCUS: event.any.kind = WINLIB_FOCUS_IN; break;
    case WM_KILLFOCUS: event.any.kind = WINLIB_FOCUS_OUT; break;
    case WM_PAINT: event = exposeEvent(window); break;
    case WM_QUIT:
    case kCloseMessage: event.any.kind = WINLIB_CLOSE; break;
    case WM_SHOWWINDOW:
      // When the window is shown, it and its children are invalidated, so a WM_PAINT and thus an
      // expose follows.
      if (wParam) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ALLCHILDREN);
      internals.mapped = wParam != 0;
      event = configureEvent(view, window);
      break;
    case WM_WINDOWPOSCHANGED: {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof(placement);
      GetWindowPlacement(window, &placement);
      // showCmd tells minimised from maximised; a restored window clears both.
      internals.minimised = placement.showCmd == SW_SHOWMINIMIZED;
      internals.maximised = placement.showCmd == SW_SHOWMAXIMIZED;
      event = configureEvent(view, window);
      break;
    }
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      // Set before the configure event, so its style carries RESIZING during the move or size
      // loop.
      view->resizing = message == WM_ENTERSIZEMOVE;
      dispatchSimpleNow(view->resizing ? WINLIB_LOOP_ENTER : WINLIB_LOOP_LEAVE);
      event = configureEvent(view, window);
      break;
    case WM_ENTERMENULOOP: dispatchSimpleNow(WINLIB_LOOP_ENTER); break;
    case WM_EXITMENULOOP: dispatchSimpleNow(WINLIB_LOOP_LEAVE); break;
    case WM_SETCURSOR:
      // Outside the client area, the default procedure picks the border and resize cursors.
      if (LOWORD(lParam) != HTCLIENT) return DefWindowProcW(window, message, wParam, lParam);
      SetCursor(internals.cursor);
      break;
    case WM_GETMINMAXINFO: fillMinMaxInfo(view, *reinterpret_cast<MINMAXINFO*>(lParam)); break;
    case WM_SIZING:
      // Returning TRUE tells the system the rectangle was changed, and it happens only when
      // applyAspectLimits reports true.
      if (applyAspectLimits(view, wParam, *reinterpret_cast<RECT*>(lParam))) return 1;
      break;
    case WM_ERASEBKGND:
    // Both messages are answered as handled. The class brush never fills the background, and
    // Alt+key characters never reach DefWindowProcW.
    case WM_SYSCHAR: return 1;
    case WM_DISPLAYCHANGE: internals.scaleFactor = monitorScale(view); break;
    case WM_KEYDOWN:
      // When the hint asks, an auto-repeat is dropped, leaving a NOTHING event.
      if (view->hints[WINLIB_IGNORE_KEY_REPEAT] && (lParam & kRepeatBit)) break;
      event.key = translateKey(window, WINLIB_KEY_PRESS, wParam, lParam);
      break;
    // System key presses are not filtered for repeat.
    case WM_SYSKEYDOWN: event.key = translateKey(window, WINLIB_KEY_PRESS, wParam, lParam); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: event.key = translateKey(window, WINLIB_KEY_RELEASE, wParam, lParam); break;
    case WM_CHAR: {
      uint32_t codePoint = 0;
      bool orphan = false;
      const bool complete = takeCharacter(internals, wParam, codePoint, orphan);
      // The orphan goes first, so U+FFFD arrives in typed order before the new character.
      if (orphan) dispatchNow(textEvent(window, 0xFFFD, lParam));
      if (complete) event = textEvent(window, codePoint, lParam);
      break;
    }
    case WM_TIMER:
      // Lower ids produce no timer event.
      if (wParam >= kTimerIdBase) {
        WinlibEvent timer{};
        timer.timer.kind = WINLIB_TIMER;
        timer.timer.id = wParam - kTimerIdBase;
        dispatchNow(timer);
      }
      break;
    case WM_MOUSEMOVE:
      // On the first move after entering, the window asks for one WM_MOUSELEAVE and reports entry
      // before the motion.
      if (!internals.pointerInside) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        dispatchNow(crossingEvent(WINLIB_POINTER_IN, window, clientPointOf(lParam)));
        internals.pointerInside = true;
      }
      fillPointer(event.motion, window, clientPointOf(lParam));
      event.motion.kind = WINLIB_MOTION;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: {
      const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                         message == WM_XBUTTONDOWN;
      uint32_t button = 0;
      if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) button = 1;
      if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) button = 2;
      // Button numbers: left 0, right 1, middle 2, X1 3, X2 4.
      if (message == WM_XBUTTONDOWN || message == WM_XBUTTONUP) button = HIWORD(wParam) == XBUTTON1 ? 3 : 4;
      // The window keeps the mouse until the button comes up, even outside it.
      if (press) {
        SetCapture(window);
      } else {
        ReleaseCapture();
      }
      event = buttonEvent(press ? WINLIB_BUTTON_PRESS : WINLIB_BUTTON_RELEASE, window, lParam, button);
      break;
    }
    case WM_MOUSEWHEEL: event = scrollEvent(window, wParam, lParam, false); break;
    case WM_MOUSEHWHEEL: event = scrollEvent(window, wParam, lParam, true); break;
    case WM_MOUSELEAVE:
      // Leaving clears pointerInside, so the next move registers leave tracking again.
      dispatchNow(crossingEvent(WINLIB_POINTER_OUT, window, cursorClientPoint(window)));
      internals.pointerInside = false;
      break;
    // Drop handling dispatches its own events, and the NOTHING event still follows.
    case WM_DROPFILES: handleDrop(view, reinterpret_cast<HDROP>(wParam), flags); break;
    case kClientMessage:
      event.client.kind = WINLIB_CLIENT;
      event.client.data1 = static_cast<uint64_t>(wParam);
      event.client.data2 = static_cast<uint64_t>(lParam);
      break;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
  dispatchWithFlags(view, event, flags);
  return 0;
}

// The class procedure. A few messages are answered without the view, and the rest reach it only
// when GWLP_USERDATA holds a view whose window is this one.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Through the queue: the view is wired to its window only after creation returns.
      PostMessageW(window, WM_SHOWWINDOW, TRUE, 0);
      return 0;
    // WM_DESTROY goes to no view and not to DefWindowProcW.
    case WM_DESTROY: return 0;
    case WM_CLOSE:
      // A close request reaches the view from the queue, never from inside another call.
      PostMessageW(window, kCloseMessage, wParam, lParam);
      return 0;
    default: break;
  }
  WinlibView* view = viewOfWindow(window);
  // The match rejects messages to a window the view has released, such as those DestroyWindow
  // sends during winlibUnrealize.
  if (view && nativeWindow(view) == window) return handleMessage(view, window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace winlib
