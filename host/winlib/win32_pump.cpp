// The message pump behind winlibUpdate: handles what is queued, waiting at most the
// given time, and stops at a marker so that a steady stream of input cannot hold it.
#include "internals.h"

#include <cmath>

namespace winlib {

namespace {

constexpr UINT kMarkerMessage = WM_USER + 51;
// Waits shorter than this are not worth a system call.
constexpr double kWaitSlack = 0.002;

// Handles the messages of one window (or of the whole thread, for a null window) that
// were queued before the marker, and any that arrived in the same millisecond.
void pumpWindow(HWND window) {
  bool markerSeen = false;
  LONG markerTime = 0;
  MSG message{};
  while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
    if (message.message == kMarkerMessage) {
      markerSeen = true;
      markerTime = GetMessageTime();
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // Message times wrap around; the signed difference orders them across the wrap.
    if (markerSeen && static_cast<LONG>(message.time - static_cast<DWORD>(markerTime)) > 0) break;
  }
}

WinlibStatus pump(WinlibWorld* world) {
  if (world->type == WINLIB_MODULE) {
    // A module world shares its thread with a host program, so it takes only the
    // messages of its own windows.
    for (WinlibView* view : world->views) {
      if (HWND window = nativeWindow(view)) PostMessageW(window, kMarkerMessage, 0, 0);
    }
    for (WinlibView* view : world->views) {
      if (HWND window = nativeWindow(view)) pumpWindow(window);
    }
  } else {
    PostThreadMessageW(GetCurrentThreadId(), kMarkerMessage, 0, 0);
    pumpWindow(nullptr);
  }
  return WINLIB_SUCCESS;
}

}  // namespace

}  // namespace winlib

WinlibStatus winlibUpdate(WinlibWorld* world, double timeout) {
  if (world->phase != winlib::kIdle) return WINLIB_BAD_CALL;
  world->phase = winlib::kUpdating;

  WinlibStatus status = WINLIB_SUCCESS;
  if (timeout < 0.0) {
    WaitMessage();
    status = winlib::pump(world);
  } else if (timeout < winlib::kWaitSlack) {
    status = winlib::pump(world);
  } else {
    const double deadline = winlibGetTime(world) + timeout - winlib::kWaitSlack;
    for (double now = winlibGetTime(world); status == WINLIB_SUCCESS && now < deadline; now = winlibGetTime(world)) {
      const auto milliseconds = static_cast<DWORD>(std::floor((deadline - now) * 1000.0));
      MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLEVENTS);
      status = winlib::pump(world);
    }
  }

  for (WinlibView* view : world->views) {
    const winlib::ViewInternals& internals = *view->internals;
    if (internals.mapped && !internals.minimised) winlibDispatchSimpleEvent(view, WINLIB_UPDATE);
    // Handles pending WM_PAINT now rather than whenever the queue next runs dry.
    if (HWND window = winlib::nativeWindow(view)) UpdateWindow(window);
  }
  world->phase = winlib::kIdle;
  return status;
}
