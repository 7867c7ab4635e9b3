// Real windows under Win32: realizing and unrealizing, the pump, configure and expose
// events, frame styles, the size and aspect limits, timers and posted events.
#include "view_fixture.h"
#include "win32_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>

namespace winlib_test {
namespace {

using WindowTest = ViewFixture;

// A window message number that the library turns into client events, with wParam as data1, as the
// tests below show.
constexpr UINT kClientMessage = WM_USER + 52;

RECT clientRectOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // Treats the RECT as two POINTs, so both corners move from client to screen coordinates.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::wstring windowText(HWND window) {
  wchar_t text[64] = {};
  // Titles longer than 63 characters are cut; the titles used here are short.
  GetWindowTextW(window, text, 64);
  return text;
}

TEST_F(WindowTest, RealizeCreatesTitledWindowWithPixelFormatAndUnrealizeDestroysIt) {
  // The text goes in as UTF-8 and must come out as the same wide window text, umlauts and ß
  // included.
  winlibSetViewString(view.get(), 2, "Grüße");
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  const HWND created = window();
  ASSERT_TRUE(IsWindow(created));
  EXPECT_EQ(recorder.count(WINLIB_REALIZE), 1u);
  // A view that already has a window refuses a second realize.
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_FAILURE);

  wchar_t className[32] = {};
  GetClassNameW(created, className, 32);
  EXPECT_STREQ(className, L"Winlib");
  EXPECT_EQ(windowText(created), L"Grüße");
  EXPECT_GT(GetPixelFormat(GetDC(created)), 0);
  // The refresh-rate hint holds a value other than -1 once the window exists.
  EXPECT_NE(winlibGetViewHint(view.get(), WINLIB_REFRESH_RATE), -1);
  EXPECT_DOUBLE_EQ(winlibGetScaleFactor(view.get()), 1.0);

  const RECT client = clientRectOnScreen(created);
  // With the default hints, the client area, not the frame, sits at (100, 100) with a size of 320
  // by 240.
  EXPECT_EQ(client.left, 100);
  EXPECT_EQ(client.top, 100);
  EXPECT_EQ(client.right - client.left, 320);
  EXPECT_EQ(client.bottom - client.top, 240);

  winlibSetViewString(view.get(), 2, "Neu");
  // Changing the string on a live view updates the window at once, without pumping.
  EXPECT_EQ(windowText(created), L"Neu");

  ASSERT_EQ(winlibUnrealize(view.get()), WINLIB_SUCCESS);
  EXPECT_EQ(recorder.count(WINLIB_UNREALIZE), 1u);
  EXPECT_FALSE(IsWindow(created));
  EXPECT_EQ(winlibGetNativeView(view.get()), nullptr);
  // The style is cleared along with the window, and a second unrealize fails because nothing is
  // left.
  EXPECT_EQ(winlibGetViewStyle(view.get()), 0u);
  EXPECT_EQ(winlibUnrealize(view.get()), WINLIB_FAILURE);

  // The same view can be realized again after it was unrealized.
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  EXPECT_TRUE(IsWindow(window()));
}

TEST_F(WindowTest, UnrealizeSendsNoEventsFromTheDyingWindow) {
  open();
  recorder.events.clear();
  ASSERT_EQ(winlibUnrealize(view.get()), WINLIB_SUCCESS);
  // The only event is the unrealize itself; messages the window gets while it is destroyed do not
  // reach the view.
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].kind, uint32_t{WINLIB_UNREALIZE});
}

// Replaces window creation calls for one test and puts the real ones back afterwards.
class ScopedWindowApi {
public:
  // Copies the live call table at construction. The destructor writes the copy back, even when an
  // assertion has returned early.
  ScopedWindowApi() : saved_(winlib::windowSystemApi()) {}
  ~ScopedWindowApi() { winlib::windowSystemApi() = saved_; }
  // Edits made through this reference act on the library's live table.
  winlib::WindowSystemApi& api() { return winlib::windowSystemApi(); }

private:
  winlib::WindowSystemApi saved_;
};

// Set by the wrapper below, so a test can check that a window created before a later step failed
// was destroyed.
HWND lastCreatedWindow = nullptr;

HWND WINAPI createAndRemember(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int width,
                              int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  lastCreatedWindow =
      CreateWindowExW(exStyle, className, name, style, x, y, width, height, parent, menu, instance, param);
  return lastCreatedWindow;
}

struct CreationFailure {
  const char* name;
  // Breaks one step of window creation in the table it is handed.
  void (*breakApi)(winlib::WindowSystemApi& api);
  WinlibStatus expected;
};

const CreationFailure kCreationFailures[] = {
    {"ClassRegistration",
     [](winlib::WindowSystemApi& api) {
       // Both the lookup and the registration fail, so the class can neither be found nor made.
       api.getClassInfoEx = [](HINSTANCE, LPCWSTR, LPWNDCLASSEXW) -> BOOL { return FALSE; };
       api.registerClassEx = [](const WNDCLASSEXW*) -> ATOM { return 0; };
     },
     WINLIB_REGISTRATION_FAILED},
    {"WindowCreation",
     [](winlib::WindowSystemApi& api) {
       // Replaces the remembering wrapper, so no window is made and lastCreatedWindow stays null.
       api.createWindowEx = [](DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                               LPVOID) -> HWND { return nullptr; };
     },
     WINLIB_REALIZE_FAILED},
    {"DeviceContext", [](winlib::WindowSystemApi& api) { api.getDc = [](HWND) -> HDC { return nullptr; }; },
     WINLIB_REALIZE_FAILED},
    {"PixelFormat",
     [](winlib::WindowSystemApi& api) {
       // The window and its device context exist by now, so a failed format must take the window
       // down again.
       api.setPixelFormat = [](HDC, int, const PIXELFORMATDESCRIPTOR*) -> BOOL { return FALSE; };
     },
     WINLIB_SET_FORMAT_FAILED},
};

void PrintTo(const CreationFailure& failure, std::ostream* out) { *out << failure.name; }

class RealizeFailureTest : public ViewFixture, public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(RealizeFailureTest, ReportsItsStatusLeavesNoWindowAndCanBeRetried) {
  {
    // Scoped to this block, so the real calls are back for the retry at the end.
    ScopedWindowApi scoped;
    lastCreatedWindow = nullptr;
    // Installed before breakApi, so a case that breaks creation overrides it.
    scoped.api().createWindowEx = createAndRemember;
    GetParam().breakApi(scoped.api());
    EXPECT_EQ(winlibRealize(view.get()), GetParam().expected);
    EXPECT_EQ(winlibGetNativeView(view.get()), nullptr);
    // Only cases that got as far as creating a window have one to check.
    if (lastCreatedWindow) {
      EXPECT_FALSE(IsWindow(lastCreatedWindow));
    }
    // A failed realize reports no REALIZE event.
    EXPECT_EQ(recorder.count(WINLIB_REALIZE), 0u);
  }
  // The retry succeeds with the real calls, so the failure left nothing behind that blocks a
  // second attempt.
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Win32, RealizeFailureTest, ::testing::ValuesIn(kCreationFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, UpdateWithoutTimeoutReturnsAtOnceAndStillPaintsWhatWasInvalidated) {
  open();
  pumpFor(50);
  recorder.events.clear();
  WinlibStatus nested = WINLIB_SUCCESS;
  // During the UPDATE event the reaction attempts a nested update and marks the whole view for
  // repainting.
  recorder.react = [&](WinlibView* reacting, const WinlibEvent& event) {
    if (event.kind == WINLIB_UPDATE) {
      nested = winlibUpdate(world.get(), 0);
      winlibObscureView(reacting);
    }
    return WINLIB_SUCCESS;
  };
  EXPECT_EQ(winlibUpdate(world.get(), 0), WINLIB_SUCCESS);
  recorder.react = nullptr;

  // An update started from inside an update event is refused.
  EXPECT_EQ(nested, WINLIB_BAD_CALL);
  // Exactly two events: the repaint requested during UPDATE was painted before the outer call
  // returned.
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[0].kind, uint32_t{WINLIB_UPDATE});
  // The expose comes from UpdateWindow within the same call, not from a later pump.
  EXPECT_EQ(recorder.events[1].kind, uint32_t{WINLIB_EXPOSE});
}

TEST_F(WindowTest, UpdateWithTimeoutWaitsForIt) {
  open();
  const double before = winlibGetTime(world.get());
  EXPECT_EQ(winlibUpdate(world.get(), 0.2), WINLIB_SUCCESS);
  // Checking for 0.19 rather than 0.2 leaves 10 ms of slack for timer granularity.
  EXPECT_GE(winlibGetTime(world.get()) - before, 0.19);
}

TEST_F(WindowTest, ExposeRunsInsidePaintAndRefusesGeometryChanges) {
  open();
  pumpFor(50);
  recorder.events.clear();
  std::vector<WinlibStatus> duringExpose;
  recorder.react = [&](WinlibView* reacting, const WinlibEvent& event) {
    if (event.kind == WINLIB_EXPOSE) {
      // Each of these calls would change the geometry, request a repaint or hide the view, and
      // each is attempted during the expose.
      duringExpose = {winlibSetSizeHint(reacting, WINLIB_CURRENT_SIZE, 10, 10),
                      winlibSetPositionHint(reacting, WINLIB_CURRENT_POSITION, 0, 0), winlibObscureView(reacting),
                      winlibHide(reacting)};
    }
    return WINLIB_SUCCESS;
  };
  // Invalidates the whole client area without erasing, which makes the system send WM_PAINT.
  InvalidateRect(window(), nullptr, FALSE);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_EXPOSE));
  recorder.react = nullptr;

  const WinlibExposeEvent expose = recorder.last(WINLIB_EXPOSE)->expose;
  EXPECT_EQ(expose.x, 0);
  EXPECT_EQ(expose.y, 0);
  // The expose covers the whole 320 by 240 client area that was invalidated.
  EXPECT_EQ(expose.width, 320);
  EXPECT_EQ(expose.height, 240);
  // All four calls are refused while painting.
  EXPECT_EQ(duringExpose, std::vector<WinlibStatus>(4, WINLIB_BAD_CALL));
  // No update region is left, so the paint validated what it drew. The view is still visible
  // because the hide was refused.
  EXPECT_FALSE(GetUpdateRect(window(), nullptr, FALSE));
  EXPECT_TRUE(IsWindowVisible(window()));
}

TEST_F(WindowTest, ObscuredRegionIsClippedToTheView) {
  open();
  pumpFor(50);
  recorder.events.clear();
  // The region runs past the left edge and below the view. The expose starts at x 0 and ends at
  // the client bottom, so its height is 240 - 30 = 210.
  EXPECT_EQ(winlibObscureRegion(view.get(), -20, 30, 50, 1000), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_EXPOSE));
  const WinlibExposeEvent expose = recorder.last(WINLIB_EXPOSE)->expose;
  EXPECT_EQ(expose.x, 0);
  EXPECT_EQ(expose.y, 30);
  EXPECT_EQ(expose.width, 50);
  EXPECT_EQ(expose.height, 210);
  // A region without width is refused, as is one at a coordinate far outside the view.
  EXPECT_EQ(winlibObscureRegion(view.get(), 0, 0, 0, 10), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibObscureRegion(view.get(), 40000, 0, 10, 10), WINLIB_BAD_PARAMETER);
}

TEST_F(WindowTest, RepaintRequestsOfAViewWithoutWindowFail) {
  // A null window would ask the whole desktop to repaint.
  EXPECT_EQ(winlibObscureView(view.get()), WINLIB_UNKNOWN_ERROR);
  // A region request is refused the same way.
  EXPECT_EQ(winlibObscureRegion(view.get(), 0, 0, 10, 10), WINLIB_UNKNOWN_ERROR);
}

TEST_F(WindowTest, MovingAndResizingReportConfigureEventsWithTheClientRectangle) {
  open();
  ASSERT_EQ(winlibSetPositionHint(view.get(), WINLIB_CURRENT_POSITION, 200, 150), WINLIB_SUCCESS);
  // Waits only for the configure that carries the new x; earlier ones from showing may still sit
  // in the recorder.
  ASSERT_TRUE(pumpUntil([&] { return recorder.last(WINLIB_CONFIGURE)->configure.x == 200; }));
  WinlibConfigureEvent configure = recorder.last(WINLIB_CONFIGURE)->configure;
  EXPECT_EQ(configure.y, 150);
  // Moving keeps the size.
  EXPECT_EQ(configure.width, 320);
  // The view is still mapped after the move.
  EXPECT_TRUE(configure.style & WINLIB_VIEW_MAPPED);

  ASSERT_EQ(winlibSetSizeHint(view.get(), WINLIB_CURRENT_SIZE, 400, 300), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntil([&] { return recorder.last(WINLIB_CONFIGURE)->configure.width == 400; }));
  configure = recorder.last(WINLIB_CONFIGURE)->configure;
  EXPECT_EQ(configure.height, 300);
  // Resizing keeps the position of the client area.
  EXPECT_EQ(configure.x, 200);
  EXPECT_EQ(configure.y, 150);

  // The system's own client rectangle agrees with what the configure events reported.
  const RECT client = clientRectOnScreen(window());
  EXPECT_EQ(client.left, 200);
  EXPECT_EQ(client.top, 150);
  EXPECT_EQ(client.right - client.left, 400);
  EXPECT_EQ(client.bottom - client.top, 300);

  // The current-position and current-size hints read back the live values.
  const WinlibPoint position = winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION);
  const WinlibArea size = winlibGetSizeHint(view.get(), WINLIB_CURRENT_SIZE);
  EXPECT_EQ(position.x, 200);
  EXPECT_EQ(position.y, 150);
  EXPECT_EQ(size.width, 400);
  EXPECT_EQ(size.height, 300);
}

TEST_F(WindowTest, MaximisingAndMinimisingShowInTheStyle) {
  // The view is made resizable; a plain frame has no maximise box, as the frame cases show.
  winlibSetViewHint(view.get(), WINLIB_RESIZABLE, 1);
  open();
  const uint32_t normal = winlibGetViewStyle(view.get());
  // Being maximised shows as both the tall and the wide bit.
  constexpr uint32_t kMaximised = WINLIB_VIEW_TALL | WINLIB_VIEW_WIDE;

  // Without a window manager, Wine now and then restores a maximised window on its own
  // a moment later: what counts is that the view reported the maximised state.
  recorder.events.clear();
  EXPECT_EQ(winlibSetViewStyle(view.get(), normal | kMaximised), WINLIB_SUCCESS);
  EXPECT_TRUE(pumpUntil([&] {
    for (const WinlibEvent& e : recorder.all(WINLIB_CONFIGURE)) {
      if ((e.configure.style & kMaximised) == kMaximised) return true;
    }
    return false;
  }));
  EXPECT_EQ(winlibSetViewStyle(view.get(), normal), WINLIB_SUCCESS);
  // Going back to the old style clears both bits.
  EXPECT_TRUE(pumpUntil([&] { return (winlibGetViewStyle(view.get()) & kMaximised) == 0; }));

  // Here the hidden bit stands for the minimised state, and it must show in the style once
  // messages are pumped.
  EXPECT_EQ(winlibSetViewStyle(view.get(), normal | WINLIB_VIEW_HIDDEN), WINLIB_SUCCESS);
  EXPECT_TRUE(pumpUntil([&] { return (winlibGetViewStyle(view.get()) & WINLIB_VIEW_HIDDEN) != 0; }));
  // A minimised view gets no update events.
  recorder.events.clear();
  // A zero-timeout update while minimised dispatches no UPDATE event.
  winlibUpdate(world.get(), 0);
  EXPECT_EQ(recorder.count(WINLIB_UPDATE), 0u);
}

struct FrameCase {
  const char* name;
  int32_t resizable;
  // Passed unchanged to the view-type hint; the non-dialog rows use -1.
  int32_t viewType;
  // present lists bits that must all be set, absent lists bits that must all be clear.
  DWORD present;
  DWORD absent;
};

// A plain view is a popup with caption, system menu and minimise box, but no sizing frame or
// maximise box. Resizing adds the thick frame and the maximise box. A dialog drops the popup bit
// and, when not resizable, the minimise box and the sizing frame.
const FrameCase kFrameCases[] = {
    {"Plain", 0, -1, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME | WS_MAXIMIZEBOX},
    {"Resizable", 1, -1, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
    {"Dialog", 0, WINLIB_VIEW_TYPE_DIALOG, WS_CAPTION | WS_SYSMENU, WS_POPUP | WS_MINIMIZEBOX | WS_THICKFRAME},
    {"ResizableDialog", 1, WINLIB_VIEW_TYPE_DIALOG, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, WS_POPUP},
};

void PrintTo(const FrameCase& frame, std::ostream* out) { *out << frame.name; }

class FrameTest : public ViewFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, StyleFollowsTheHintsAndTheClientAreaKeepsItsSize) {
  winlibSetViewHint(view.get(), WINLIB_RESIZABLE, GetParam().resizable);
  winlibSetViewHint(view.get(), WINLIB_VIEW_TYPE, GetParam().viewType);
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
  EXPECT_EQ(style & GetParam().present, GetParam().present);
  EXPECT_EQ(style & GetParam().absent, 0u);
  // Every frame keeps the app-window extended style.
  EXPECT_TRUE(GetWindowLongPtrW(window(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  const RECT client = clientRectOnScreen(window());
  // The frame is added around the client area, which keeps its 320 by 240 whatever the style.
  EXPECT_EQ(client.right - client.left, 320);
  EXPECT_EQ(client.bottom - client.top, 240);
}

INSTANTIATE_TEST_SUITE_P(Win32, FrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EmbeddedViewSitsInItsParentAndReportsParentCoordinates) {
  open();
  Recorder childRecorder;
  ViewPtr child = makeRecordedView(world.get(), childRecorder, 10, 20, 100, 50);
  // Parenting to the top window makes the child a WS_CHILD window inside it.
  winlibSetParent(child.get(), window());
  ASSERT_EQ(winlibRealize(child.get()), WINLIB_SUCCESS);
  const HWND childWindow = static_cast<HWND>(winlibGetNativeView(child.get()));
  EXPECT_EQ(GetParent(childWindow), window());
  EXPECT_TRUE(GetWindowLongPtrW(childWindow, GWL_STYLE) & WS_CHILD);
  // A child window cannot also take a transient parent.
  EXPECT_EQ(winlibSetTransientParent(child.get(), window()), WINLIB_FAILURE);

  ASSERT_TRUE(pumpUntil([&] { return childRecorder.count(WINLIB_CONFIGURE) > 0; }));
  const WinlibConfigureEvent configure = childRecorder.last(WINLIB_CONFIGURE)->configure;
  // The child's configure reports its position in the parent's client area, (10, 20), not on the
  // screen.
  EXPECT_EQ(configure.x, 10);
  EXPECT_EQ(configure.y, 20);
  EXPECT_EQ(configure.width, 100);
  EXPECT_EQ(configure.height, 50);
  // The child is freed before the fixture frees its parent view.
  child.reset();
}

TEST_F(WindowTest, TransientParentOwnsTheWindowAndCentresIt) {
  open();
  Recorder ownedRecorder;
  // Built by hand without a position hint, so its place comes from the owner.
  ViewPtr owned(winlibNewView(world.get()));
  winlibSetHandle(owned.get(), &ownedRecorder);
  winlibSetBackend(owned.get(), winlibStubBackend());
  winlibSetEventFunc(owned.get(), recordEvent);
  winlibSetSizeHint(owned.get(), WINLIB_DEFAULT_SIZE, 100, 60);
  // Set before realizing, so the window is created with its owner.
  EXPECT_EQ(winlibSetTransientParent(owned.get(), window()), WINLIB_SUCCESS);
  ASSERT_EQ(winlibRealize(owned.get()), WINLIB_SUCCESS);
  const HWND ownedWindow = static_cast<HWND>(winlibGetNativeView(owned.get()));
  EXPECT_EQ(GetWindow(ownedWindow, GW_OWNER), window());

  // Centred on the owner's window rectangle.
  RECT ownerRect{};
  GetWindowRect(window(), &ownerRect);
  const RECT client = clientRectOnScreen(ownedWindow);
  // The owned client area is centred on the owner's window rectangle: the centre minus half the
  // client size, 100 / 2 = 50 across and 60 / 2 = 30 down.
  EXPECT_EQ(client.left, (ownerRect.left + ownerRect.right) / 2 - 50);
  EXPECT_EQ(client.top, (ownerRect.top + ownerRect.bottom) / 2 - 30);
}

TEST_F(WindowTest, SizeLimitsReachTheSystemAsWindowSizes) {
  winlibSetViewHint(view.get(), WINLIB_RESIZABLE, 1);
  winlibSetSizeHint(view.get(), WINLIB_MIN_SIZE, 200, 150);
  winlibSetSizeHint(view.get(), WINLIB_MAX_SIZE, 800, 600);
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_EXSTYLE));
  // Turns a client size into the window size the system tracks, using the window's own styles and
  // no menu.
  const auto windowSize = [&](int width, int height) {
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return POINT{rect.right - rect.left, rect.bottom - rect.top};
  };
  MINMAXINFO info{};
  // Sending the message directly returns the limits the window procedure fills in.
  SendMessageW(window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const POINT minimum = windowSize(200, 150);
  const POINT maximum = windowSize(800, 600);
  EXPECT_GT(minimum.x, 200);  // the frame is part of what the system tracks
  EXPECT_EQ(info.ptMinTrackSize.x, minimum.x);
  EXPECT_EQ(info.ptMinTrackSize.y, minimum.y);
  EXPECT_EQ(info.ptMaxTrackSize.x, maximum.x);
  EXPECT_EQ(info.ptMaxTrackSize.y, maximum.y);
}

struct AspectCase {
  const char* name;
  WPARAM edge;
  // The rectangle as the system passes it while `edge` is dragged, and as the view must leave it.
  RECT dragged;
  RECT expected;
};

// Limits 4:3 to 16:9.
const AspectCase kAspectCases[] = {
    {"BottomEdgeOfSquare", WMSZ_BOTTOM, {0, 0, 800, 800}, {0, 0, 800, 600}},
    {"TopEdgeOfSquare", WMSZ_TOP, {0, 0, 800, 800}, {0, 200, 800, 800}},
    {"RightEdgeOfWideStrip", WMSZ_RIGHT, {0, 0, 400, 100}, {0, 0, 177, 100}},
    {"BottomRightCornerOfWideStrip", WMSZ_BOTTOMRIGHT, {10, 0, 410, 100}, {10, 0, 187, 100}},
    {"TopLeftCornerOfSquare", WMSZ_TOPLEFT, {100, 0, 900, 800}, {-166, 0, 900, 800}},
    {"LeftEdgeOfTallStrip", WMSZ_LEFT, {0, 0, 300, 900}, {-900, 0, 300, 900}},
    {"WithinTheLimits", WMSZ_BOTTOM, {0, 0, 1200, 800}, {0, 0, 1200, 800}},
};

void PrintTo(const AspectCase& aspect, std::ostream* out) { *out << aspect.name; }

class AspectTest : public ViewFixture, public ::testing::WithParamInterface<AspectCase> {};

// Worked through the cases: a square is 1:1, below 4:3, so a bottom drag gives height 800 * 3 / 4
// = 600 and a top drag moves the top to 800 - 600 = 200. 400 by 100 is 4:1, above 16:9, so the
// width becomes 100 * 16 / 9 = 177. Corners and side edges change the width, so the top-left
// corner goes to 900 - 800 * 4 / 3 = -166 and the tall strip's left edge to 300 - 1200 = -900.
// 1200 by 800 is 3:2, already within the limits.
TEST_P(AspectTest, DraggedEdgeFollowsTheNearestLimit) {
  winlibSetViewHint(view.get(), WINLIB_RESIZABLE, 1);
  winlibSetSizeHint(view.get(), WINLIB_MIN_ASPECT, 4, 3);
  winlibSetSizeHint(view.get(), WINLIB_MAX_ASPECT, 16, 9);
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  RECT rect = GetParam().dragged;
  // Returning 1 tells the system that the rectangle was handled.
  EXPECT_EQ(SendMessageW(window(), WM_SIZING, GetParam().edge, reinterpret_cast<LPARAM>(&rect)), 1);
  EXPECT_EQ(rect.left, GetParam().expected.left);
  EXPECT_EQ(rect.top, GetParam().expected.top);
  EXPECT_EQ(rect.right, GetParam().expected.right);
  EXPECT_EQ(rect.bottom, GetParam().expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Win32, AspectTest, ::testing::ValuesIn(kAspectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AspectNeedsBothLimits) {
  winlibSetSizeHint(view.get(), WINLIB_MIN_ASPECT, 4, 3);
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  RECT rect{0, 0, 800, 800};
  // With only one of the two limits set, the message is left alone: it returns 0 and the rectangle
  // keeps its height.
  EXPECT_EQ(SendMessageW(window(), WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&rect)), 0);
  EXPECT_EQ(rect.bottom, 800);
}

TEST_F(WindowTest, TimersFireWithTheirIdUntilStopped) {
  EXPECT_EQ(winlibStartTimer(view.get(), 3, 0.02), WINLIB_UNKNOWN_ERROR);  // no window yet
  open();
  // Timer id 3, firing every 0.02 seconds.
  ASSERT_EQ(winlibStartTimer(view.get(), 3, 0.02), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_TIMER));
  EXPECT_EQ(recorder.last(WINLIB_TIMER)->timer.id, 3u);
  EXPECT_EQ(winlibStopTimer(view.get(), 3), WINLIB_SUCCESS);
  // A second stop finds no timer.
  EXPECT_EQ(winlibStopTimer(view.get(), 3), WINLIB_UNKNOWN_ERROR);
  // The first pump takes any tick queued before the stop, so after the clear the recorder should
  // stay free of timer events.
  pumpFor(30);
  recorder.events.clear();
  pumpFor(100);
  EXPECT_EQ(recorder.count(WINLIB_TIMER), 0u);
}

TEST_F(WindowTest, PostedClientEventsAndCloseRequestsComeBackThroughTheQueue) {
  WinlibEvent client{};
  client.client.kind = WINLIB_CLIENT;
  client.client.data1 = 7;
  // A value with the high 32 bits set shows that data2 travels as 64 bits.
  client.client.data2 = 0xFFFFFFFF12345678u;
  EXPECT_EQ(winlibSendEvent(view.get(), &client), WINLIB_FAILURE);  // not realized

  open();
  ASSERT_EQ(winlibSendEvent(view.get(), &client), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_CLIENT));
  EXPECT_EQ(recorder.last(WINLIB_CLIENT)->client.data1, 7u);
  EXPECT_EQ(recorder.last(WINLIB_CLIENT)->client.data2, 0xFFFFFFFF12345678u);

  WinlibEvent close{};
  close.any.kind = WINLIB_CLOSE;
  ASSERT_EQ(winlibSendEvent(view.get(), &close), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_CLOSE));
  // A close request is only a request: the window stays until the view is unrealized.
  EXPECT_TRUE(IsWindow(window()));

  WinlibEvent motion{};
  motion.any.kind = WINLIB_MOTION;
  // Only some kinds can be sent, and a motion event is refused.
  EXPECT_EQ(winlibSendEvent(view.get(), &motion), WINLIB_UNSUPPORTED);
}

TEST_F(WindowTest, EventsOfMessagesSentFromAnotherThreadAreFlagged) {
  open();
  PostMessageW(window(), kClientMessage, 1, 0);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_CLIENT));
  // A posted message gives an event without flags.
  EXPECT_EQ(recorder.last(WINLIB_CLIENT)->any.flags, 0u);

  const HWND target = window();
  // A cross-thread SendMessageW blocks until this thread pumps and handles it, so the join comes
  // after the pump; joining first would never return.
  std::thread sender([target] { SendMessageW(target, kClientMessage, 2, 0); });
  ASSERT_TRUE(pumpUntil([&] { return recorder.count(WINLIB_CLIENT) == 2; }));
  sender.join();
  EXPECT_EQ(recorder.last(WINLIB_CLIENT)->client.data1, 2u);
  // Only the message sent from the other thread is flagged as a send event.
  EXPECT_EQ(recorder.last(WINLIB_CLIENT)->any.flags, uint32_t{WINLIB_IS_SEND_EVENT});
}

TEST(ProgramWorldTest, PumpsEveryMessageOfTheThread) {
  // A program world, expected here to pump every message of the thread, including ones that have
  // no window.
  WorldPtr world(winlibNewWorld(WINLIB_PROGRAM, 0));
  Recorder recorder;
  ViewPtr view = makeRecordedView(world.get(), recorder);
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  WinlibEvent client{};
  client.client.kind = WINLIB_CLIENT;
  client.client.data1 = 5;
  ASSERT_EQ(winlibSendEvent(view.get(), &client), WINLIB_SUCCESS);
  // A thread message with no window.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  // Up to 100 passes of at most 0.01 seconds each, stopping as soon as the client event arrives.
  for (int pass = 0; pass < 100 && recorder.count(WINLIB_CLIENT) == 0; ++pass) {
    winlibUpdate(world.get(), 0.01);
  }
  ASSERT_EQ(recorder.count(WINLIB_CLIENT), 1u);
  EXPECT_EQ(recorder.last(WINLIB_CLIENT)->client.data1, 5u);
  // The thread message was taken from the queue as well.
  MSG left{};
  EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_NULL, WM_NULL, PM_REMOVE));
}

TEST_F(WindowTest, FullScreenTakesAPlainFrameAndLeavingItRestoresTheWindow) {
  open();
  RECT before{};
  GetWindowRect(window(), &before);
  const uint32_t normal = winlibGetViewStyle(view.get());

  EXPECT_EQ(winlibSetViewStyle(view.get(), normal | WINLIB_VIEW_FULLSCREEN), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntil([&] { return (winlibGetViewStyle(view.get()) & WINLIB_VIEW_FULLSCREEN) != 0; }));
  auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
  // Full screen uses a popup with a plain border.
  EXPECT_EQ(style & (WS_POPUP | WS_BORDER), DWORD{WS_POPUP | WS_BORDER});
  EXPECT_EQ(style & WS_DLGFRAME, 0u);  // no caption
  // The full-screen window is also maximised.
  EXPECT_TRUE(IsZoomed(window()));

  EXPECT_EQ(winlibSetViewStyle(view.get(), normal), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntil([&] { return (winlibGetViewStyle(view.get()) & WINLIB_VIEW_FULLSCREEN) == 0; }));
  style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
  // Leaving full screen brings the caption back.
  EXPECT_EQ(style & WS_CAPTION, DWORD{WS_CAPTION});
  EXPECT_FALSE(IsZoomed(window()));
  RECT after{};
  GetWindowRect(window(), &after);
  // The window rectangle is exactly the one saved before entering full screen.
  EXPECT_TRUE(EqualRect(&before, &after));
}

// The hook is a plain function pointer with no context, so what it saw is kept in a global that
// the test clears before use.
std::vector<UINT> hookedMessages;

int32_t swallowClientMessages(WinlibView*, const WinlibNativeMessage* message) {
  hookedMessages.push_back(message->message);
  // Returning 1 keeps the message from the view; 0 lets it through.
  return message->message == kClientMessage ? 1 : 0;
}

TEST_F(WindowTest, NativeHookSeesMessagesFirstAndCanKeepThemFromTheView) {
  open();
  hookedMessages.clear();
  winlibSetNativeEventFunc(view.get(), swallowClientMessages);
  PostMessageW(window(), kClientMessage, 1, 2);
  // WM_PAINT is taken from the queue only after posted messages, so the expose arriving means the
  // posted message was already handled.
  InvalidateRect(window(), nullptr, FALSE);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_EXPOSE));
  EXPECT_NE(std::find(hookedMessages.begin(), hookedMessages.end(), kClientMessage), hookedMessages.end());
  EXPECT_NE(std::find(hookedMessages.begin(), hookedMessages.end(), UINT{WM_PAINT}), hookedMessages.end());
  // The hook swallowed the client message, so no client event reached the view, while the paint
  // went through.
  EXPECT_EQ(recorder.count(WINLIB_CLIENT), 0u);
}

}  // namespace
}  // namespace winlib_test
