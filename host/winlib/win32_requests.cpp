// What a view asks of its window over time: timers, events posted to itself, and the
// cursor shown over it.
#include "internals.h"

#include <cmath>
#include <limits>

namespace {

constexpr UINT_PTR kTimerIdBase = 9470;
constexpr UINT kClientMessage = WM_USER + 52;

UINT timerMilliseconds(double seconds) {
  const double milliseconds = std::floor(seconds * 1000.0);
  // NaN and negative times ask for the shortest timer; huge ones for the longest.
  if (!(milliseconds > 0.0)) return 0;
  if (milliseconds >= static_cast<double>(std::numeric_limits<UINT>::max())) return std::numeric_limits<UINT>::max();
  return static_cast<UINT>(milliseconds);
}

}  // namespace

using winlib::nativeWindow;

WinlibStatus winlibStartTimer(WinlibView* view, uintptr_t id, double seconds) {
  // Without a window SetTimer would make a thread timer under an id of its own choosing.
  const HWND window = nativeWindow(view);
  if (!window) return WINLIB_UNKNOWN_ERROR;
  return SetTimer(window, kTimerIdBase + id, timerMilliseconds(seconds), nullptr) ? WINLIB_SUCCESS
                                                                                 : WINLIB_UNKNOWN_ERROR;
}

WinlibStatus winlibStopTimer(WinlibView* view, uintptr_t id) {
  const HWND window = nativeWindow(view);
  return window && KillTimer(window, kTimerIdBase + id) ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

WinlibStatus winlibSendEvent(WinlibView* view, const WinlibEvent* event) {
  const HWND window = nativeWindow(view);
  if (!window || winlib::isExposing(view->world)) return WINLIB_FAILURE;
  switch (event->kind) {
    case WINLIB_CLOSE: return PostMessageW(window, WM_CLOSE, 0, 0) ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
    case WINLIB_CLIENT:
      return PostMessageW(window, kClientMessage, static_cast<WPARAM>(event->client.data1),
                          static_cast<LPARAM>(event->client.data2))
                 ? WINLIB_SUCCESS
                 : WINLIB_UNKNOWN_ERROR;
    default: return WINLIB_UNSUPPORTED;
  }
}

WinlibStatus winlibSetCursor(WinlibView* view, uint32_t index) {
  static const LPCWSTR kCursors[] = {IDC_ARROW,  IDC_IBEAM,    IDC_CROSS,    IDC_HAND,     IDC_NO,
                                     IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEALL};
  if (index >= sizeof(kCursors) / sizeof(kCursors[0])) return WINLIB_BAD_PARAMETER;
  const HCURSOR cursor = LoadCursorW(nullptr, kCursors[index]);
  if (!cursor) return WINLIB_FAILURE;
  view->internals->cursor = cursor;
  if (view->internals->pointerInside) SetCursor(cursor);
  return WINLIB_SUCCESS;
}
