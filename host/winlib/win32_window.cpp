// The native window of a view: its styles, its creation with a pixel format (the stub
// backend), realizing and unrealizing, and the calls that show it and give it focus.
#include "internals.h"
#include "win32_seams.h"

#include <dwmapi.h>
#include <shellapi.h>

namespace winlib {

// Built once, on first use, from the real calls. Tests may overwrite entries in the returned
// table, and both stubConfigure and the class registration read it on every call.
WindowSystemApi& windowSystemApi() {
  static WindowSystemApi api = {GetClassInfoExW, RegisterClassExW, CreateWindowExW,
                                GetDC,           ChoosePixelFormat, SetPixelFormat};
  return api;
}

namespace {

// Added to every style windowStyle returns, so child and sibling windows are left out of this
// window's painting.
constexpr DWORD kClipping = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

bool isEmbedded(const WinlibView* view) { return view->parent != nullptr; }

// Position fields that still hold the "unset" markers.
bool isUnsetCoordinate(int16_t value) { return value == -32768 || value == 32767; }

// Grows the client rectangle by the frame that the view's styles add, so the client area keeps the
// requested size while the outer rectangle reaches above and left of the requested origin.
RECT windowRectForClient(const WinlibView* view, const InitialGeometry& client) {
  RECT rect{client.x, client.y, client.x + client.width, client.y + client.height};
  AdjustWindowRectEx(&rect, windowStyle(view), FALSE, windowExtendedStyle(view));
  return rect;
}

// Gives zero when the display settings cannot be read. winlibRealize stores the result in the
// refresh-rate hint on every realize.
int currentRefreshRate() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  return static_cast<int>(mode.dmDisplayFrequency);
}

void askForDarkFrame(HWND window) {
  // Attribute 20 is the documented dark mode; 19 is the same switch before Windows 10 20H1.
  const BOOL dark = TRUE;
  if (FAILED(DwmSetWindowAttribute(window, 20, &dark, sizeof(dark)))) {
    DwmSetWindowAttribute(window, 19, &dark, sizeof(dark));
  }
}

// Resets the flags that mirror the live window, including a half-received surrogate pair, so a
// later realize does not inherit them.
void forgetWindowState(ViewInternals& internals) {
  internals.mapped = false;
  internals.pointerInside = false;
  internals.minimised = false;
  internals.maximised = false;
  internals.fullscreen = false;
  internals.pendingHighSurrogate = 0;
}

// Window creation for the stub backend. Each failure returns before the moves at the end, so the
// local owners still hold the window and device context. The view receives them only after the
// pixel format is set.
WinlibStatus stubConfigure(WinlibView* view) {
  ViewInternals& internals = *view->internals;
  WindowSystemApi& api = windowSystemApi();
  const RECT rect = windowRectForClient(view, initialGeometry(view));
  const std::wstring className = windowClassName(view->world);
  const HWND owner = isEmbedded(view) ? view->parent : view->transientParent;
  WindowOwner window(api.createWindowEx(windowExtendedStyle(view), className.c_str(), L"Winlib", windowStyle(view),
                                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner,
                                        nullptr, nullptr, nullptr));
  if (!window) return WINLIB_REALIZE_FAILED;
  SetWindowPos(window.get(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);

  const HDC dcHandle = api.getDc(window.get());
  if (!dcHandle) return WINLIB_REALIZE_FAILED;
  WindowDc dc(window.get(), dcHandle);

  fillPixelFormat(view, internals.pixelFormat);
  // The chosen number is stored in internals next to the descriptor it was chosen for.
  internals.pixelFormatNumber = api.choosePixelFormat(dc.get(), &internals.pixelFormat);
  if (!api.setPixelFormat(dc.get(), internals.pixelFormatNumber, &internals.pixelFormat)) {
    return WINLIB_SET_FORMAT_FAILED;
  }
  internals.window = std::move(window);
  internals.dc = std::move(dc);
  return WINLIB_SUCCESS;
}

WinlibStatus stubCreate(WinlibView*) { return WINLIB_SUCCESS; }

WinlibStatus stubDestroy(WinlibView*) { return WINLIB_SUCCESS; }

// Outside drawing (null expose) there is nothing to do. During an expose, BeginPaint fills the
// view's paint record, which stubLeave hands back to EndPaint.
WinlibStatus stubEnter(WinlibView* view, const WinlibExposeEvent* expose) {
  if (!expose) return WINLIB_SUCCESS;
  return BeginPaint(nativeWindow(view), &view->internals->paint) ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

WinlibStatus stubLeave(WinlibView* view, const WinlibExposeEvent* expose) {
  if (expose) EndPaint(nativeWindow(view), &view->internals->paint);
  return WINLIB_SUCCESS;
}

void* stubGetContext(WinlibView*) { return nullptr; }

}  // namespace

// Checks run in priority order. An embedded view is a clipped child even when fullscreen, and
// fullscreen drops the caption. Only resizable views get a thick frame and maximise box, and a
// dialog loses the popup style and the minimise box.
DWORD windowStyle(const WinlibView* view) {
  if (isEmbedded(view)) return WS_CHILD | kClipping;
  if (view->internals->fullscreen) return WS_POPUP | WS_BORDER | WS_SYSMENU | kClipping;
  const DWORD sizing = view->hints[WINLIB_RESIZABLE] ? WS_THICKFRAME | WS_MAXIMIZEBOX : 0;
  if (view->hints[WINLIB_VIEW_TYPE] == WINLIB_VIEW_TYPE_DIALOG) return WS_CAPTION | WS_SYSMENU | kClipping | sizing;
  return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | kClipping | sizing;
}

// Only top-level views get WS_EX_APPWINDOW, which gives them a taskbar button.
DWORD windowExtendedStyle(const WinlibView* view) {
  return isEmbedded(view) ? WS_EX_NOINHERITLAYOUT : WS_EX_APPWINDOW | WS_EX_NOINHERITLAYOUT;
}

// A configured view reopens at its last configure geometry. Otherwise the default size hint is
// used, plus the default position hint when both coordinates are set. A top-level view without a
// position is centred on its transient parent or the desktop: 800 wide on a 1920-wide desktop
// gives x = 960 - 400 = 560. An embedded view without a position keeps InitialGeometry's own x and
// y.
InitialGeometry initialGeometry(const WinlibView* view) {
  InitialGeometry geometry;
  if (isConfigured(view)) {
    geometry.width = view->lastConfigure.width;
    geometry.height = view->lastConfigure.height;
    geometry.x = view->lastConfigure.x;
    geometry.y = view->lastConfigure.y;
    return geometry;
  }
  const WinlibArea size = view->sizeHints[WINLIB_DEFAULT_SIZE];
  geometry.width = size.width;
  geometry.height = size.height;
  const WinlibPoint position = view->positionHints[WINLIB_DEFAULT_POSITION];
  if (!isUnsetCoordinate(position.x) && !isUnsetCoordinate(position.y)) {
    geometry.x = position.x;
    geometry.y = position.y;
  } else if (!isEmbedded(view)) {
    RECT around{};
    GetWindowRect(view->transientParent ? view->transientParent : GetDesktopWindow(), &around);
    geometry.x = (around.left + around.right) / 2 - geometry.width / 2;
    geometry.y = (around.top + around.bottom) / 2 - geometry.height / 2;
  }
  return geometry;
}

// Builds the request from the hints. Colour bits are red plus green plus blue without alpha, e.g.
// 8+8+8 = 24, and every count is narrowed to a BYTE. Double buffering is requested only when its
// hint is nonzero.
void fillPixelFormat(const WinlibView* view, PIXELFORMATDESCRIPTOR& descriptor) {
  const int32_t* hints = view->hints;
  descriptor = PIXELFORMATDESCRIPTOR{};
  descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  descriptor.nVersion = 1;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  if (hints[WINLIB_DOUBLE_BUFFER]) descriptor.dwFlags |= PFD_DOUBLEBUFFER;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = static_cast<BYTE>(hints[WINLIB_RED_BITS] + hints[WINLIB_GREEN_BITS] + hints[WINLIB_BLUE_BITS]);
  descriptor.cRedBits = static_cast<BYTE>(hints[WINLIB_RED_BITS]);
  descriptor.cGreenBits = static_cast<BYTE>(hints[WINLIB_GREEN_BITS]);
  descriptor.cBlueBits = static_cast<BYTE>(hints[WINLIB_BLUE_BITS]);
  descriptor.cAlphaBits = static_cast<BYTE>(hints[WINLIB_ALPHA_BITS]);
  descriptor.cDepthBits = static_cast<BYTE>(hints[WINLIB_DEPTH_BITS]);
  descriptor.cStencilBits = static_cast<BYTE>(hints[WINLIB_STENCIL_BITS]);
}

HWND nativeWindow(const WinlibView* view) { return view->internals->window.get(); }

// Drops the device context first, while the window it came from still exists.
void releaseNativeWindow(WinlibView* view) {
  ViewInternals& internals = *view->internals;
  internals.dc.reset();
  // reset() forgets the window before destroying it, so its last messages miss the view.
  internals.window.reset();
  forgetWindowState(internals);
}

// The title string is converted to UTF-16. A null title converts to an empty string, which clears
// the caption.
WinlibStatus retitleWindow(WinlibView* view) {
  const std::wstring title = toWide(view->strings[kTitleString].get());
  return SetWindowTextW(nativeWindow(view), title.c_str()) ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

}  // namespace winlib

using winlib::nativeWindow;

// One static table for the whole program. Its configure makes a window with a pixel format, and
// getContext always yields null.
const WinlibBackend* winlibStubBackend(void) {
  static const WinlibBackend backend = {winlib::stubConfigure, winlib::stubCreate, winlib::stubDestroy,
                                        winlib::stubEnter,     winlib::stubLeave,  winlib::stubGetContext};
  return &backend;
}

WinlibStatus winlibRealize(WinlibView* view) {
  // A view that already has a window counts as realized and gets WINLIB_FAILURE.
  if (nativeWindow(view)) return WINLIB_FAILURE;
  const WinlibStatus allowed = winlib::realizePrecondition(view);
  if (allowed != WINLIB_SUCCESS) return allowed;

  // Colour hints left at -1 (red, green, blue and alpha) default to 8 bits. Depth and stencil are
  // used as set.
  for (uint32_t index = WINLIB_RED_BITS; index <= WINLIB_ALPHA_BITS; ++index) {
    if (view->hints[index] == -1) view->hints[index] = 8;
  }
  // Overwrites whatever the caller stored in this hint.
  view->hints[WINLIB_REFRESH_RATE] = winlib::currentRefreshRate();
  if (!winlib::registerWindowClass(view->world)) return WINLIB_REGISTRATION_FAILED;

  // configure must create the window. create is optional, and when it is null the status stays at
  // configure's success.
  WinlibStatus status = view->backend->configure(view);
  if (status != WINLIB_SUCCESS) return status;
  if (view->backend->create) status = view->backend->create(view);
  if (status != WINLIB_SUCCESS) {
    // A window without its drawing context is no realized view: a later realize starts over.
    winlib::releaseNativeWindow(view);
    return status;
  }

  const HWND window = nativeWindow(view);
  winlib::retitleWindow(view);
  // Sets the owner for top-level views; embedded views got their parent at creation.
  if (!view->parent) SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(view->transientParent));
  view->internals->scaleFactor = winlib::monitorScale(view);
  view->internals->cursor = LoadCursorW(nullptr, IDC_ARROW);
  if (view->hints[WINLIB_DARK_FRAME]) winlib::askForDarkFrame(window);
  DragAcceptFiles(window, view->hints[WINLIB_ACCEPT_DROPS] == 1);
  // Stored last: windowProcedure routes messages to the view only once this pointer is set and the
  // view's window matches, so earlier messages go to the default procedure.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  // The realize result is whatever the REALIZE event handler returns.
  return winlibDispatchSimpleEvent(view, WINLIB_REALIZE);
}

WinlibStatus winlibUnrealize(WinlibView* view) {
  if (!nativeWindow(view)) return WINLIB_FAILURE;
  // The handler sees UNREALIZE while the window and its context still exist.
  winlibDispatchSimpleEvent(view, WINLIB_UNREALIZE);
  if (view->backend && view->backend->destroy) view->backend->destroy(view);
  // Forgets the last configure record, which initialGeometry could otherwise reopen at.
  view->lastConfigure = WinlibConfigureEvent{};

  winlib::ViewInternals& internals = *view->internals;
  internals.dc.reset();
  // Forgotten before it is destroyed: the window procedure then hands the messages that
  // DestroyWindow sends to the default procedure instead of a view that is going away.
  const HWND window = internals.window.release();
  const BOOL destroyed = DestroyWindow(window);
  winlib::forgetWindowState(internals);
  return destroyed ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

// Realizes on demand; if realizing fails, that status is returned and nothing is shown. An unknown
// mode returns success without showing the window.
WinlibStatus winlibShow(WinlibView* view, uint32_t mode) {
  if (!nativeWindow(view)) {
    const WinlibStatus status = winlibRealize(view);
    if (status != WINLIB_SUCCESS) return status;
  }
  const HWND window = nativeWindow(view);
  switch (mode) {
    case WINLIB_SHOW_PASSIVE: ShowWindow(window, SW_SHOWNOACTIVATE); return WINLIB_SUCCESS;
    case WINLIB_SHOW_RAISE:
      ShowWindow(window, SW_SHOWNORMAL);
      // SetActiveWindow returns the previously active window, null when there was none:
      // whether this window is active afterwards is what tells success.
      SetActiveWindow(window);
      return GetActiveWindow() == window ? WINLIB_SUCCESS : WINLIB_FAILURE;
    case WINLIB_SHOW_FORCE_RAISE:
      ShowWindow(window, SW_SHOWNORMAL);
      // The system may refuse the foreground request, which gives WINLIB_FAILURE.
      return SetForegroundWindow(window) ? WINLIB_SUCCESS : WINLIB_FAILURE;
    default: return WINLIB_SUCCESS;
  }
}

WinlibStatus winlibHide(WinlibView* view) {
  // Hiding is refused while the world reports that it is exposing.
  if (winlib::isExposing(view->world)) return WINLIB_BAD_CALL;
  ShowWindow(nativeWindow(view), SW_HIDE);
  return WINLIB_SUCCESS;
}

WinlibStatus winlibGrabFocus(WinlibView* view) {
  const HWND window = nativeWindow(view);
  // SetFocus returns the window that had the focus before, null when none had it.
  SetFocus(window);
  return window && GetFocus() == window ? WINLIB_SUCCESS : WINLIB_UNKNOWN_ERROR;
}

bool winlibHasFocus(const WinlibView* view) {
  const HWND window = nativeWindow(view);
  return window && GetFocus() == window;
}

WinlibNativeView winlibGetNativeView(const WinlibView* view) { return nativeWindow(view); }

WinlibStatus winlibSetTransientParent(WinlibView* view, WinlibNativeView owner) {
  // Embedded views have a parent rather than an owner, so they are refused.
  if (view->parent) return WINLIB_FAILURE;
  view->transientParent = static_cast<HWND>(owner);
  const HWND window = nativeWindow(view);
  // On an unrealized view the owner is only stored; winlibRealize applies it later.
  if (!window) return WINLIB_SUCCESS;
  // SetWindowLongPtrW returns the previous value, which is 0 when there was no owner, so only the
  // last error tells failure. Clearing it first keeps a stale error from counting.
  SetLastError(ERROR_SUCCESS);
  SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  return GetLastError() == ERROR_SUCCESS ? WINLIB_SUCCESS : WINLIB_FAILURE;
}
