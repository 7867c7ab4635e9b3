// Views: one native window each, with its hints, strings, user handle, event function,
// native message hook and drawing backend.
#include "internals.h"

#include <algorithm>
#include <new>

namespace {

// Copied into every new view; one entry per hint index, in the hint enumeration's order.
constexpr int32_t kDefaultHints[WINLIB_NUM_VIEW_HINTS] = {
    2, 2, 0, 4, 0,   // drawing-context parameters
    8, 8, 8, 8,      // red, green, blue, alpha bits
    0, 0,            // depth, stencil bits
    -1, 0,           // stored only
    1,               // double buffer
    -1,              // stored only
    0,               // resizable
    0,               // ignore key repeat
    -1,              // refresh rate: known at realize
    -1,              // view type
    0,               // dark frame
    -1,              // accept dropped files: refused until set to 1
};

// Position hints start outside the valid range, which reads as "unset".
constexpr WinlibPoint kUnsetPosition = {-32768, -32768};

// The context hints and stored hint 14 may not be set to -1; every other index accepts it.
bool refusesMinusOne(uint32_t index) { return index <= WINLIB_CONTEXT_HINT_4 || index == WINLIB_STORED_HINT_14; }

}  // namespace

// Allocation failures return null without touching the world, since the view joins the world's
// list only after both allocations succeed. The caller owns the view and frees it with
// winlibFreeView.
WinlibView* winlibNewView(WinlibWorld* world) {
  std::unique_ptr<WinlibView> view(new (std::nothrow) WinlibView);
  if (!view) return nullptr;
  view->internals.reset(new (std::nothrow) winlib::ViewInternals);
  if (!view->internals) return nullptr;
  view->world = world;
  std::copy(std::begin(kDefaultHints), std::end(kDefaultHints), view->hints);
  // Every position hint starts outside isValidPoint's range until set.
  std::fill(std::begin(view->positionHints), std::end(view->positionHints), kUnsetPosition);
  world->views.push_back(view.get());
  return view.release();
}

// The view leaves the world's list first. The backend is destroyed while the native window still
// exists, and the window is released last.
void winlibFreeView(WinlibView* view) {
  if (!view) return;
  auto& views = view->world->views;
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
  for (auto& text : view->strings) text.reset();
  if (view->backend && view->backend->destroy) view->backend->destroy(view);
  winlib::releaseNativeWindow(view);
  delete view;
}

WinlibWorld* winlibGetWorld(const WinlibView* view) { return view->world; }

void winlibSetHandle(WinlibView* view, void* handle) { view->handle = handle; }

void* winlibGetHandle(const WinlibView* view) { return view->handle; }

// Stored unchecked; realizePrecondition is where a missing backend or configure hook is refused.
WinlibStatus winlibSetBackend(WinlibView* view, const WinlibBackend* backend) {
  view->backend = backend;
  return WINLIB_SUCCESS;
}

const WinlibBackend* winlibGetBackend(const WinlibView* view) { return view->backend; }

WinlibStatus winlibSetEventFunc(WinlibView* view, WinlibEventFunc eventFunc) {
  view->eventFunc = eventFunc;
  return WINLIB_SUCCESS;
}

WinlibStatus winlibSetNativeEventFunc(WinlibView* view, WinlibNativeEventFunc nativeFunc) {
  view->nativeFunc = nativeFunc;
  return WINLIB_SUCCESS;
}

// Only the index and the -1 rule are checked; any other value is stored as given.
WinlibStatus winlibSetViewHint(WinlibView* view, uint32_t index, int32_t value) {
  if (index >= WINLIB_NUM_VIEW_HINTS) return WINLIB_BAD_PARAMETER;
  if (value == -1 && refusesMinusOne(index)) return WINLIB_BAD_PARAMETER;
  view->hints[index] = value;
  return WINLIB_SUCCESS;
}

int32_t winlibGetViewHint(const WinlibView* view, uint32_t index) {
  // An unknown index reads as -1.
  return index < WINLIB_NUM_VIEW_HINTS ? view->hints[index] : -1;
}

WinlibStatus winlibSetViewString(WinlibView* view, uint32_t index, const char* text) {
  if (index >= winlib::kNumStrings) return WINLIB_BAD_PARAMETER;
  const WinlibStatus status = winlib::assignString(view->strings[index], text);
  if (status != WINLIB_SUCCESS) return status;
  // A title set before the native window exists is only stored.
  if (index == winlib::kTitleString && winlib::nativeWindow(view)) return winlib::retitleWindow(view);
  return WINLIB_SUCCESS;
}

const char* winlibGetViewString(const WinlibView* view, uint32_t index) {
  return index < winlib::kNumStrings ? view->strings[index].get() : nullptr;
}

// The hint is stored before the native window is checked, so a current position set too early
// still returns a failure status while it is kept.
WinlibStatus winlibSetPositionHint(WinlibView* view, uint32_t index, int32_t x, int32_t y) {
  if (winlib::isExposing(view->world)) return WINLIB_BAD_CALL;
  if (index >= WINLIB_NUM_POSITION_HINTS) return WINLIB_BAD_PARAMETER;
  if (x < -32767 || x > 32767 || y < -32767 || y > 32767) return WINLIB_BAD_PARAMETER;
  view->positionHints[index] = WinlibPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  if (index != WINLIB_CURRENT_POSITION) return WINLIB_SUCCESS;
  if (!winlib::nativeWindow(view)) return WINLIB_FAILURE;
  return winlib::moveWindow(view, x, y);
}

WinlibPoint winlibGetPositionHint(const WinlibView* view, uint32_t index) {
  if (index >= WINLIB_NUM_POSITION_HINTS) return WinlibPoint{0, 0};
  const WinlibPoint stored = view->positionHints[index];
  if (index != WINLIB_CURRENT_POSITION) return stored;
  // After a configure the window's reported position wins; an unset or invalid stored hint reads
  // as 0,0.
  if (winlib::isConfigured(view)) return WinlibPoint{view->lastConfigure.x, view->lastConfigure.y};
  return winlib::isValidPoint(stored.x, stored.y) ? stored : WinlibPoint{0, 0};
}

WinlibStatus winlibSetSizeHint(WinlibView* view, uint32_t index, int32_t width, int32_t height) {
  if (winlib::isExposing(view->world)) return WINLIB_BAD_CALL;
  if (index >= WINLIB_NUM_SIZE_HINTS || !winlib::isValidSize(width, height)) return WINLIB_BAD_PARAMETER;
  // Only the current-size hint resizes the native window; the others are recorded.
  view->sizeHints[index] = WinlibArea{static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
  if (index != WINLIB_CURRENT_SIZE) return WINLIB_SUCCESS;
  if (!winlib::nativeWindow(view)) return WINLIB_FAILURE;
  return winlib::resizeWindow(view, width, height);
}

WinlibArea winlibGetSizeHint(const WinlibView* view, uint32_t index) {
  if (index >= WINLIB_NUM_SIZE_HINTS) return WinlibArea{0, 0};
  // After a configure the current size is the size the window last reported, not the requested
  // one.
  if (index == WINLIB_CURRENT_SIZE && winlib::isConfigured(view)) {
    return WinlibArea{view->lastConfigure.width, view->lastConfigure.height};
  }
  return view->sizeHints[index];
}

WinlibStatus winlibSetParent(WinlibView* view, WinlibNativeView parent) {
  // Only stored; no native call is made here.
  view->parent = static_cast<HWND>(parent);
  return WINLIB_SUCCESS;
}

WinlibNativeView winlibGetParent(const WinlibView* view) { return view->parent; }

WinlibNativeView winlibGetTransientParent(const WinlibView* view) { return view->transientParent; }

uint32_t winlibGetViewStyle(const WinlibView* view) { return view->lastConfigure.style; }

void* winlibGetContext(WinlibView* view) {
  // Null when the backend or its context hook is missing.
  return view->backend && view->backend->getContext ? view->backend->getContext(view) : nullptr;
}
