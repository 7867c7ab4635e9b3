// The system calls that tests replace, one table per concern. Each table starts out
// holding the real functions; the file that owns the concern is the only caller.
#pragma once

#include <windows.h>

namespace winlib {

// Window class, window and pixel format creation (win32_window.cpp, win32_world.cpp).
struct WindowSystemApi {
  BOOL(WINAPI* getClassInfoEx)(HINSTANCE, LPCWSTR, LPWNDCLASSEXW);
  ATOM(WINAPI* registerClassEx)(const WNDCLASSEXW*);
  HWND(WINAPI* createWindowEx)(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID);
  HDC(WINAPI* getDc)(HWND);
  int(WINAPI* choosePixelFormat)(HDC, const PIXELFORMATDESCRIPTOR*);
  BOOL(WINAPI* setPixelFormat)(HDC, int, const PIXELFORMATDESCRIPTOR*);
};
WindowSystemApi& windowSystemApi();

// The general clipboard (win32_clipboard.cpp).
struct ClipboardApi {
  BOOL(WINAPI* openClipboard)(HWND);
  BOOL(WINAPI* closeClipboard)();
  BOOL(WINAPI* emptyClipboard)();
  BOOL(WINAPI* isFormatAvailable)(UINT);
  HANDLE(WINAPI* getData)(UINT);
  HANDLE(WINAPI* setData)(UINT, HANDLE);
  void(WINAPI* sleep)(DWORD);
};
ClipboardApi& clipboardApi();

// The monitor scale, read through Shcore when it is present (win32_scale.cpp).
struct ScaleApi {
  HMODULE (*loadShcore)();
  FARPROC (*findFunction)(HMODULE, const char*);
};
ScaleApi& scaleApi();

}  // namespace winlib
