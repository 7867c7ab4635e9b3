// The Win32 side of worlds: the performance clock, DPI awareness of a program world,
// and the registration of the window class that every view's window belongs to.
#include "internals.h"
#include "win32_seams.h"

#include <new>

namespace winlib {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// The module that holds this library, so the class belongs to it even inside a DLL.
HINSTANCE libraryModule() {
  HMODULE module = nullptr;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&registerWindowClass), &module)) {
    return module;
  }
  return GetModuleHandleW(nullptr);
}

void makeProcessDpiAware() {
  LibraryOwner user32(LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!user32) return;
  using SetProcessDpiAwareFn = BOOL(WINAPI*)();
  auto setAware = reinterpret_cast<SetProcessDpiAwareFn>(
      reinterpret_cast<void*>(GetProcAddress(user32.get(), "SetProcessDPIAware")));
  if (setAware) setAware();
}

}  // namespace

std::wstring windowClassName(const WinlibWorld* world) { return toWide(world->strings[kClassNameString].get()); }

std::unique_ptr<WorldInternals> createWorldInternals(WinlibWorldType type) {
  std::unique_ptr<WorldInternals> internals(new (std::nothrow) WorldInternals);
  if (!internals) return nullptr;
  if (type == WINLIB_PROGRAM) makeProcessDpiAware();
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  internals->frequency = frequency.QuadPart > 0 ? static_cast<double>(frequency.QuadPart) : 1.0;
  return internals;
}

double performanceCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart);
}

bool registerWindowClass(const WinlibWorld* world) {
  const std::wstring name = windowClassName(world);
  if (name.empty()) return false;
  const HINSTANCE module = libraryModule();
  WindowSystemApi& api = windowSystemApi();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (api.getClassInfoEx(module, name.c_str(), &existing)) return true;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = module;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = name.c_str();
  return api.registerClassEx(&windowClass) != 0;
}

void unregisterWindowClass(const WinlibWorld* world) {
  const std::wstring name = windowClassName(world);
  // Fails harmlessly while another world's windows still use the class.
  if (!name.empty()) UnregisterClassW(name.c_str(), libraryModule());
}

}  // namespace winlib
