// The library's records and the helpers that its platform-neutral core and its Win32
// backend share. Only the library's own sources include this.
#pragma once

#include "win32_handles.h"
#include "winlib.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace winlib {

using OwnedString = std::unique_ptr<char[]>;

enum WorldPhase : uint32_t { kIdle = 0, kUpdating = 1, kExposing = 2 };
enum ViewStage : uint32_t { kNotRealized = 0, kRealized = 1, kConfigured = 2 };

// The window class name lives in world string 1.
constexpr uint32_t kClassNameString = 1;
// The window title lives in view string 2.
constexpr uint32_t kTitleString = 2;
constexpr uint32_t kNumStrings = 3;

struct WorldInternals {
  double frequency = 1.0;  // performance-counter ticks per second
};

// Owned bytes with a length; always followed by a zero byte. Allocation never throws,
// so a failed copy can be reported as a status.
class ByteBuffer {
public:
  bool assign(const void* data, size_t length);
  const char* data() const { return bytes_.get(); }
  size_t length() const { return length_; }

private:
  std::unique_ptr<char[]> bytes_;
  size_t length_ = 0;
};

struct ViewInternals {
  PIXELFORMATDESCRIPTOR pixelFormat{};
  int pixelFormatNumber = 0;
  WindowOwner window;
  HCURSOR cursor = nullptr;  // a shared system cursor: never destroyed
  WindowDc dc;               // declared after the window, so released before it
  PAINTSTRUCT paint{};
  WINDOWPLACEMENT savedPlacement{};
  ByteBuffer clipboard;
  std::string dragBuffer;  // URI list of the last drop, "\n" after each line
  double scaleFactor = 0.0;
  bool mapped = false;
  bool pointerInside = false;
  bool minimised = false;
  bool maximised = false;
  bool fullscreen = false;
  // A WM_CHAR high surrogate waiting for its low half.
  wchar_t pendingHighSurrogate = 0;
};

// The rectangle a native window starts with, in client coordinates of its placement.
struct InitialGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Core helpers.
WinlibStatus assignString(OwnedString& slot, const char* text);
bool isValidPoint(int32_t x, int32_t y);
bool isValidSize(int32_t width, int32_t height);
bool isHintSet(WinlibArea area);
bool isConfigured(const WinlibView* view);
bool isExposing(const WinlibWorld* world);
WinlibStatus realizePrecondition(const WinlibView* view);
InitialGeometry initialGeometry(const WinlibView* view);
uint32_t withoutOwnModifier(uint32_t state, uint32_t key);

// Backend services the core calls.
std::unique_ptr<WorldInternals> createWorldInternals(WinlibWorldType type);
void unregisterWindowClass(const WinlibWorld* world);
double performanceCounter();
HWND nativeWindow(const WinlibView* view);
void releaseNativeWindow(WinlibView* view);
WinlibStatus retitleWindow(WinlibView* view);
WinlibStatus moveWindow(WinlibView* view, int x, int y);
WinlibStatus resizeWindow(WinlibView* view, int width, int height);

// Backend pieces shared between its own files.
bool registerWindowClass(const WinlibWorld* world);
DWORD windowStyle(const WinlibView* view);
DWORD windowExtendedStyle(const WinlibView* view);
void fillPixelFormat(const WinlibView* view, PIXELFORMATDESCRIPTOR& descriptor);
double monitorScale(const WinlibView* view);
LRESULT handleMessage(WinlibView* view, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WinlibStatus handleDrop(WinlibView* view, HDROP drop, uint32_t flags);
WinlibStatus dispatchDragOffer(WinlibView* view);
WinlibStatus checkDragType(const char* type);
bool applyAspectLimits(const WinlibView* view, WPARAM edge, RECT& rect);
void fillMinMaxInfo(const WinlibView* view, MINMAXINFO& info);
double messageTime();
uint32_t modifierState();
void fillKeyPosition(HWND window, WinlibKeyEvent& event);
WinlibKeyEvent translateKey(HWND window, uint32_t kind, WPARAM wParam, LPARAM lParam);
std::wstring toWide(const char* text, size_t length);
std::wstring toWide(const char* text);  // zero-terminated; null gives empty
std::wstring windowClassName(const WinlibWorld* world);
bool toUtf8(const wchar_t* text, size_t units, std::string& out);

}  // namespace winlib

struct WinlibWorld {
  std::unique_ptr<winlib::WorldInternals> internals;
  void* handle = nullptr;
  double startTime = 0.0;
  std::vector<WinlibView*> views;
  winlib::OwnedString strings[winlib::kNumStrings];
  WinlibWorldType type = WINLIB_PROGRAM;
  uint32_t phase = winlib::kIdle;
};

struct WinlibView {
  WinlibWorld* world = nullptr;
  const WinlibBackend* backend = nullptr;
  std::unique_ptr<winlib::ViewInternals> internals;
  void* handle = nullptr;
  WinlibEventFunc eventFunc = nullptr;
  WinlibNativeEventFunc nativeFunc = nullptr;
  HWND parent = nullptr;
  HWND transientParent = nullptr;
  WinlibConfigureEvent lastConfigure{};
  int32_t hints[WINLIB_NUM_VIEW_HINTS]{};
  WinlibPoint positionHints[WINLIB_NUM_POSITION_HINTS]{};
  WinlibArea sizeHints[WINLIB_NUM_SIZE_HINTS]{};
  winlib::OwnedString strings[winlib::kNumStrings];
  uint32_t stage = winlib::kNotRealized;
  bool resizing = false;  // inside the system's move or size loop
};
