// Geometry of a view's window: moving and resizing it by client size, the size and
// aspect limits the user's dragging must respect, view styles, and repaint requests.
#include "internals.h"

#include <algorithm>

namespace winlib {

namespace {

// Moves and resizes made here leave the window's stacking order and activation as they are.
constexpr UINT kQuietPlacement = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Grows the client rectangle by the frame of the view's current styles, giving the window
// rectangle whose client area is the one asked for.
RECT windowRectForClient(const WinlibView* view, int x, int y, int width, int height) {
  RECT rect{x, y, x + width, y + height};
  AdjustWindowRectEx(&rect, windowStyle(view), FALSE, windowExtendedStyle(view));
  return rect;
}

POINT windowSizeForClient(const WinlibView* view, WinlibArea client) {
  const RECT rect = windowRectForClient(view, 0, 0, client.width, client.height);
  return POINT{rect.right - rect.left, rect.bottom - rect.top};
}

// Width over height: 16:9 gives about 1.78.
double ratio(WinlibArea aspect) { return static_cast<double>(aspect.width) / aspect.height; }

// The style functions read internals.fullscreen, so it is set before the styles are rewritten.
// Entering saves the placement before maximising. Leaving puts it back with showCmd forced to
// SW_RESTORE, so the window is shown restored rather than as it was saved.
void setFullscreen(WinlibView* view, HWND window, bool enter) {
  ViewInternals& internals = *view->internals;
  internals.fullscreen = enter;
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(windowStyle(view)));
  SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(windowExtendedStyle(view)));
  // Windows caches the frame: a new style shows only after a frame change.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | kQuietPlacement);
  if (enter) {
    internals.savedPlacement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(window, &internals.savedPlacement);
    ShowWindow(window, SW_MAXIMIZE);
  } else {
    internals.savedPlacement.showCmd = SW_RESTORE;
    SetWindowPlacement(window, &internals.savedPlacement);
  }
}

// Flashes the caption and taskbar button, and FLASHW_TIMERNOFG keeps it flashing until the window
// comes to the foreground.
void demandAttention(HWND window) {
  FLASHWINFO flash{};
  flash.cbSize = sizeof(flash);
  flash.hwnd = window;
  flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
  flash.uCount = 1;
  FlashWindowEx(&flash);
}

// Counts as maximised only with both TALL and WIDE set; either alone does not.
bool isMaximised(uint32_t style) {
  constexpr uint32_t kBoth = WINLIB_VIEW_TALL | WINLIB_VIEW_WIDE;
  return (style & kBoth) == kBoth;
}

}  // namespace

// The current client size only feeds the frame calculation. The window's top-left is placed so
// that the client area starts at x, y.
WinlibStatus moveWindow(WinlibView* view, int x, int y) {
  const WinlibArea size = winlibGetSizeHint(view, WINLIB_CURRENT_SIZE);
  const RECT rect = windowRectForClient(view, x, y, size.width, size.height);
  const BOOL moved = SetWindowPos(nativeWindow(view), nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | kQuietPlacement);
  return moved ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

WinlibStatus resizeWindow(WinlibView* view, int width, int height) {
  const WinlibPoint position = winlibGetPositionHint(view, WINLIB_CURRENT_POSITION);
  const RECT rect = windowRectForClient(view, position.x, position.y, width, height);
  const BOOL resized = SetWindowPos(nativeWindow(view), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                                    SWP_NOMOVE | kQuietPlacement);
  return resized ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

// Returns false when either aspect hint is unset. Otherwise it returns true, after correcting the
// dragged side if the ratio is out of range. Example: min 1:1, max 2:1, right edge dragged to 300
// by 100. Aspect 3 exceeds 2, so right becomes left + 2 × 100, a width of 200.
bool applyAspectLimits(const WinlibView* view, WPARAM edge, RECT& rect) {
  const WinlibArea minAspect = view->sizeHints[WINLIB_MIN_ASPECT];
  const WinlibArea maxAspect = view->sizeHints[WINLIB_MAX_ASPECT];
  if (!isHintSet(minAspect) || !isHintSet(maxAspect)) return false;

  const double width = rect.right - rect.left;
  const double height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return true;  // no ratio to correct
  const double aspect = width / height;
  double limit = 0;
  if (aspect < ratio(minAspect)) {
    limit = ratio(minAspect);
  } else if (aspect > ratio(maxAspect)) {
    limit = ratio(maxAspect);
  } else {
    return true;
  }
  // Side and corner drags fix the width; only top and bottom drags change the height. Any other
  // edge value leaves the rectangle unchanged.
  switch (edge) {
    case WMSZ_LEFT:
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMLEFT: rect.left = static_cast<LONG>(rect.right - limit * height); break;
    case WMSZ_RIGHT:
    case WMSZ_TOPRIGHT:
    case WMSZ_BOTTOMRIGHT: rect.right = static_cast<LONG>(rect.left + limit * height); break;
    case WMSZ_TOP: rect.top = static_cast<LONG>(rect.bottom - width / limit); break;
    case WMSZ_BOTTOM: rect.bottom = static_cast<LONG>(rect.top + width / limit); break;
    default: break;
  }
  return true;
}

// The size hints are client sizes; the system tracks whole windows, frame included.
void fillMinMaxInfo(const WinlibView* view, MINMAXINFO& info) {
  const WinlibArea minSize = view->sizeHints[WINLIB_MIN_SIZE];
  const WinlibArea maxSize = view->sizeHints[WINLIB_MAX_SIZE];
  // An unset hint leaves the system's default track size in place.
  if (isHintSet(minSize)) info.ptMinTrackSize = windowSizeForClient(view, minSize);
  if (isHintSet(maxSize)) info.ptMaxTrackSize = windowSizeForClient(view, maxSize);
}

}  // namespace winlib

using winlib::nativeWindow;

WinlibStatus winlibSetViewStyle(WinlibView* view, uint32_t flags) {
  const HWND window = nativeWindow(view);
  if (!window) return WINLIB_SUCCESS;
  const uint32_t current = view->lastConfigure.style;
  // Walks each flag bit from 1 to WINLIB_VIEW_DEMANDING and acts only on bits that differ from the
  // last configured style. A change of DEMANDING in either direction flashes the window.
  for (uint32_t bit = 1; bit <= WINLIB_VIEW_DEMANDING; bit <<= 1) {
    if (!((flags ^ current) & bit)) continue;
    if (bit == WINLIB_VIEW_FULLSCREEN) {
      winlib::setFullscreen(view, window, (flags & bit) != 0);
    } else if (bit == WINLIB_VIEW_DEMANDING) {
      winlib::demandAttention(window);
      break;
    } else if (bit == WINLIB_VIEW_HIDDEN) {
      // Setting hidden minimises the window, and clearing it restores the window.
      ShowWindow(window, (flags & bit) ? SW_MINIMIZE : SW_RESTORE);
    }
  }
  // The maximised state is compared as the TALL and WIDE pair, outside the loop. A repaint is
  // requested unless an exposure is already under way.
  if (winlib::isMaximised(flags) != winlib::isMaximised(current)) {
    ShowWindow(window, winlib::isMaximised(flags) ? SW_MAXIMIZE : SW_RESTORE);
    if (!winlib::isExposing(view->world)) InvalidateRect(window, nullptr, FALSE);
  }
  return WINLIB_SUCCESS;
}

WinlibStatus winlibObscureView(WinlibView* view) {
  if (winlib::isExposing(view->world)) return WINLIB_BAD_CALL;
  // A null window would invalidate every window of the desktop.
  const HWND window = nativeWindow(view);
  if (!window) return WINLIB_UNKNOWN_ERROR;
  return InvalidateRect(window, nullptr, FALSE) ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

WinlibStatus winlibObscureRegion(WinlibView* view, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (winlib::isExposing(view->world)) return WINLIB_BAD_CALL;
  if (!winlib::isValidPoint(x, y) || !winlib::isValidSize(width, height)) return WINLIB_BAD_PARAMETER;
  const HWND window = nativeWindow(view);
  if (!window) return WINLIB_UNKNOWN_ERROR;
  const WinlibArea configured = winlibGetSizeHint(view, WINLIB_CURRENT_SIZE);
  // Negative origins are clamped to 0 without shrinking the extent, and the extent is capped at
  // the configured size. For example, x = -10 and width 50 in a 40-wide view give left 0 and right
  // 40.
  const LONG left = std::max(0, x);
  const LONG top = std::max(0, y);
  const RECT rect{left, top, left + std::min<LONG>(width, configured.width),
                  top + std::min<LONG>(height, configured.height)};
  return InvalidateRect(window, &rect, FALSE) ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}
