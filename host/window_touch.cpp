// Touch input, seen in the native messages before the library translates them: pointer
// messages of touch pointers, or WM_TOUCH on systems without the pointer functions.
#include "host/window_impl.h"

#include "host/touch_api.h"
#include "toolkit/clock.h"

#include <windows.h>

namespace vexo {

namespace {

constexpr UINT kPointerUpdate = 0x245;
constexpr UINT kPointerDown = 0x246;
constexpr UINT kPointerUp = 0x247;
constexpr UINT kPointerCaptureChanged = 0x24C;
constexpr UINT kTouch = 0x240;
constexpr UINT32 kInContact = 0x4;
constexpr UINT32 kCanceled = 0x8000;
constexpr DWORD kTouchDown = 0x2;
constexpr DWORD kTouchUp = 0x4;
constexpr DWORD kTouchMove = 0x1;
constexpr UINT kMaxTouchInputs = 32;
// A finger not heard of for this long has been lost without an end.
constexpr double kForgetFingersAfterMs = 5000.0;

bool isPointerMessage(UINT message) {
  return message == kPointerUpdate || message == kPointerDown || message == kPointerUp ||
         message == kPointerCaptureChanged;
}

// One finger report, as both routes give it.
struct FingerReport {
  TouchPhase phase;
  int32_t id;
  POINT client;
};

// Slots, the event for the view, and the bookkeeping that lets the mouse filter recognise
// the system's mouse echo of this touch.
void reportFinger(Window::Impl& d, const FingerReport& finger) {
  const double now = nowMs();
  if (d.touchSeen && now - d.lastTouchMs > kForgetFingersAfterMs) forgetTouches(d.touchSlots);
  const int32_t type = trackTouch(d.touchSlots, finger.phase, finger.id);
  if (type == 0) return;
  Event e;
  e.type = type;
  e.x = static_cast<float>(finger.client.x / static_cast<double>(d.scale));
  e.y = static_cast<float>(finger.client.y / static_cast<double>(d.scale));
  e.touchId = finger.id;
  d.touchSeen = true;
  d.lastTouchX = finger.client.x;
  d.lastTouchY = finger.client.y;
  d.lastTouchMs = now;
  if (type == kEventTouchBegin) winlibGrabFocus(d.view);
  d.deliver(e);
  d.repaintSoon();
}

}  // namespace

int32_t nativeTrampoline(WinlibView* view, const WinlibNativeMessage* message) {
  Window::Impl* d = implOf(view);
  if (!d || !message) return 0;
  return d->handleNative(*message);
}

int Window::Impl::handleNative(const WinlibNativeMessage& message) {
  const HWND window = static_cast<HWND>(winlibGetNativeView(view));
  const TouchApi& api = touchApi();

  if (pointerApi && isPointerMessage(message.message)) {
    const UINT32 id = LOWORD(message.wParam);
    POINTER_INPUT_TYPE type = PT_POINTER;
    if (!api.getPointerType || !api.getPointerInfo || !api.getPointerType(id, &type) || type != PT_TOUCH) return 0;
    POINTER_INFO info{};
    // Without the finger's position there is no touch to report; the system then makes
    // its own mouse input from the message.
    if (!api.getPointerInfo(id, &info)) return 0;
    POINT client = info.ptPixelLocation;
    ScreenToClient(window, &client);

    TouchPhase phase = TouchPhase::cancel;
    switch (message.message) {
      case kPointerUpdate:
        if (!(info.pointerFlags & kInContact)) return 1;  // a hovering finger
        phase = TouchPhase::move;
        break;
      case kPointerDown: phase = TouchPhase::begin; break;
      case kPointerUp: phase = (info.pointerFlags & kCanceled) ? TouchPhase::cancel : TouchPhase::end; break;
      default: phase = TouchPhase::cancel; break;
    }
    if (openModalChild()) return 1;
    reportFinger(*this, {phase, static_cast<int32_t>(id), client});
    return 1;
  }

  if (message.message == kTouch) {
    const UINT count = LOWORD(message.wParam);
    const auto input = reinterpret_cast<HTOUCHINPUT>(message.lParam);
    TOUCHINPUT inputs[kMaxTouchInputs];
    if (!api.getTouchInputInfo || !api.closeTouchInputHandle || count < 1 || count > kMaxTouchInputs ||
        !api.getTouchInputInfo(input, count, inputs, sizeof(TOUCHINPUT))) {
      return 0;
    }
    for (UINT i = 0; i < count; ++i) {
      const TOUCHINPUT& touch = inputs[i];
      POINT client{touch.x / 100, touch.y / 100};  // hundredths of a pixel
      ScreenToClient(window, &client);
      TouchPhase phase = TouchPhase::begin;
      if (touch.dwFlags & kTouchDown) {
        phase = TouchPhase::begin;
      } else if (touch.dwFlags & kTouchUp) {
        phase = TouchPhase::end;
      } else if (touch.dwFlags & kTouchMove) {
        phase = TouchPhase::move;
      } else {
        continue;
      }
      if (openModalChild()) continue;
      reportFinger(*this, {phase, static_cast<int32_t>(touch.dwID), client});
    }
    api.closeTouchInputHandle(input);
    return 1;
  }
  return 0;
}

}  // namespace vexo
