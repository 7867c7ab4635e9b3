// The scale factor of the monitor a view is on, read through Shcore when the system has
// it and the process is DPI-aware; 1.0 in every other case.
#include "internals.h"
#include "win32_seams.h"

namespace winlib {

namespace {

HMODULE loadShcoreFromSystem() { return LoadLibraryExW(L"Shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32); }

FARPROC findProcedure(HMODULE module, const char* name) { return GetProcAddress(module, name); }

// The enum arguments of these functions are ints in the system's calling convention.
using GetProcessDpiAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);
using GetScaleFactorForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int*);

template <typename Function>
Function lookUp(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(scaleApi().findFunction(module, name)));
}

HMONITOR monitorOf(const WinlibView* view) {
  for (HWND window : {nativeWindow(view), view->parent, view->transientParent}) {
    if (window) return MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  }
  const POINT position{view->lastConfigure.x, view->lastConfigure.y};
  return MonitorFromPoint(position, MONITOR_DEFAULTTOPRIMARY);
}

}  // namespace

ScaleApi& scaleApi() {
  static ScaleApi api = {loadShcoreFromSystem, findProcedure};
  return api;
}

double monitorScale(const WinlibView* view) {
  const LibraryOwner shcore(scaleApi().loadShcore());
  if (!shcore) return 1.0;
  const auto getAwareness = lookUp<GetProcessDpiAwarenessFn>(shcore.get(), "GetProcessDpiAwareness");
  const auto getScale = lookUp<GetScaleFactorForMonitorFn>(shcore.get(), "GetScaleFactorForMonitor");
  if (!getAwareness || !getScale) return 1.0;
  int awareness = 0;
  if (FAILED(getAwareness(nullptr, &awareness)) || awareness == 0) return 1.0;
  int percent = 0;
  if (FAILED(getScale(monitorOf(view), &percent)) || percent <= 0) return 1.0;
  return percent / 100.0;
}

}  // namespace winlib

double winlibGetScaleFactor(const WinlibView* view) {
  const double stored = view->internals->scaleFactor;
  return stored > 0.0 ? stored : winlib::monitorScale(view);
}
