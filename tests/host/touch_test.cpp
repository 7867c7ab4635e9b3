// Touch through a played touch screen: the system's touch functions are replaced, and
// pointer or WM_TOUCH messages are sent to the real window. Also the mouse messages that
// the system makes from touch, injected with their signature.
#include "host/touch_api.h"
#include "host/winlib/winlib.h"
#include "host_support.h"

#include <gtest/gtest.h>

#include <map>

namespace vexo::testing {
namespace {

// The system's WM_POINTERUPDATE, WM_POINTERDOWN, WM_POINTERUP, WM_POINTERCAPTURECHANGED and
// WM_TOUCH message numbers.
constexpr UINT kPointerUpdate = 0x245;
constexpr UINT kPointerDown = 0x246;
constexpr UINT kPointerUp = 0x247;
constexpr UINT kPointerCaptureChanged = 0x24C;
constexpr UINT kTouchMessage = 0x240;
// Signatures the system puts in a mouse message's extra information for touch and pen; the click
// below adds 0x12 in the low bits and is still taken as touch.
constexpr ULONG_PTR kTouchSignature = 0xFF515780;
constexpr ULONG_PTR kPenSignature = 0xFF515700;

// What the played touch screen reports.
struct Screen {
  POINTER_INPUT_TYPE type = PT_TOUCH;
  // Makes every pointer-info call fail, as if the finger's position could not be read.
  bool infoFails = false;
  std::map<UINT32, POINTER_INFO> pointers;
  std::vector<TOUCHINPUT> touches;
  std::vector<HWND> registered;
  std::vector<HTOUCHINPUT> closed;
};
// Global because the fakes are plain function pointers without context; SetUp resets it for each
// case.
Screen screen;

// Reports one input type for every id, so a case switches mouse, pen or touch by setting
// screen.type.
BOOL WINAPI fakePointerType(UINT32, POINTER_INPUT_TYPE* type) {
  *type = screen.type;
  return TRUE;
}
BOOL WINAPI fakePointerInfo(UINT32 id, POINTER_INFO* info) {
  // An unknown id or infoFails leaves the window with no position, which must yield no touch.
  if (screen.infoFails || !screen.pointers.count(id)) return FALSE;
  *info = screen.pointers[id];
  return TRUE;
}
BOOL WINAPI fakeRegisterTouch(HWND window, ULONG) {
  screen.registered.push_back(window);
  return TRUE;
}
BOOL WINAPI fakeTouchInfo(HTOUCHINPUT, UINT count, PTOUCHINPUT inputs, int size) {
  // Succeeds only for exactly as many inputs as the screen holds, so a message carrying another
  // count reads nothing.
  if (size != sizeof(TOUCHINPUT) || count != screen.touches.size()) return FALSE;
  std::copy(screen.touches.begin(), screen.touches.end(), inputs);
  return TRUE;
}
BOOL WINAPI fakeCloseTouch(HTOUCHINPUT input) {
  screen.closed.push_back(input);
  return TRUE;
}

class TouchTest : public HostTest {
 protected:
  void SetUp() override {
    // The real table is kept before the fakes replace it, and TearDown restores it after
    // destroying the window.
    saved = touchApi();
    screen = Screen{};
    touchApi() = {fakePointerType, fakePointerInfo, fakeRegisterTouch, fakeTouchInfo, fakeCloseTouch};
  }
  void TearDown() override {
    window.reset();
    touchApi() = saved;
  }

  void openRecording(int width, int height, float scale) {
    auto owned = std::make_unique<RecordingView>(width, height);
    view = owned.get();
    window = std::make_unique<Window>(std::move(owned));
    window->setScale(scale);
    ASSERT_TRUE(window->open("touch"));
    window->show();
    updateFor(*window, 50);
  }

  POINT toScreen(int x, int y) const {
    // Pointer and touch positions are screen pixels, so client pixels are converted.
    POINT point{x, y};
    ClientToScreen(handleOf(*window), &point);
    return point;
  }

  // A finger report at client pixel (x, y); returns the window procedure's answer.
  void finger(UINT message, UINT32 id, int x, int y, UINT32 flags = 0) {
    POINTER_INFO info{};
    info.pointerType = PT_TOUCH;
    info.pointerId = id;
    info.ptPixelLocation = toScreen(x, y);
    info.pointerFlags = flags;
    // Stored before sending so fakePointerInfo can answer when the window procedure asks about
    // this id, which travels in wParam.
    screen.pointers[id] = info;
    SendMessageW(handleOf(*window), message, id, 0);
  }

  std::vector<Event> touchEvents() const {
    std::vector<Event> found;
    for (const Event& e : view->events) {
      // Relies on the touch event types lying between begin and cancel.
      if (e.type >= kEventTouchBegin && e.type <= kEventTouchCancel) found.push_back(e);
    }
    return found;
  }

  TouchApi saved{};
  std::unique_ptr<Window> window;
  RecordingView* view = nullptr;
};

constexpr UINT32 kInContact = 0x4;
constexpr UINT32 kCanceled = 0x8000;

TEST_F(TouchTest, PointerMessagesOfFingersBecomeTouchEvents) {
  // At 1.5, client pixel (30, 60) is logical (20, 40), and the last lift at 45 is 30.
  openRecording(300, 200, 1.5f);
  finger(kPointerDown, 5, 30, 60);
  finger(kPointerUpdate, 5, 60, 60, kInContact);
  finger(kPointerUpdate, 5, 90, 60);  // hovering: no event
  // An up with the canceled flag gives a cancel, as does finger 6 losing capture below.
  finger(kPointerUp, 5, 90, 60, kCanceled);
  finger(kPointerDown, 6, 15, 15);
  finger(kPointerCaptureChanged, 6, 15, 15);
  finger(kPointerDown, 7, 15, 15);
  finger(kPointerUp, 7, 45, 15);
  finger(kPointerUp, 8, 45, 15);  // never went down

  const std::vector<Event> events = touchEvents();
  const std::vector<std::pair<int32_t, int32_t>> expected = {{kEventTouchBegin, 5}, {kEventTouchMove, 5},
                                                             {kEventTouchCancel, 5}, {kEventTouchBegin, 6},
                                                             {kEventTouchCancel, 6}, {kEventTouchBegin, 7},
                                                             {kEventTouchEnd, 7}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, expected[i].first);
    EXPECT_EQ(events[i].touchId, expected[i].second);
  }
  EXPECT_FLOAT_EQ(events[0].x, 20.0f);
  EXPECT_FLOAT_EQ(events[0].y, 40.0f);
  EXPECT_FLOAT_EQ(events[1].x, 40.0f);
  EXPECT_FLOAT_EQ(events.back().x, 30.0f);
}

TEST_F(TouchTest, PointersThatAreNoFingersOrCannotBeReadMakeNoTouch) {
  openRecording(300, 200, 1.0f);
  screen.type = PT_MOUSE;
  finger(kPointerDown, 1, 30, 30);
  screen.type = PT_PEN;
  finger(kPointerDown, 2, 30, 30);
  screen.type = PT_TOUCH;
  screen.infoFails = true;
  finger(kPointerDown, 3, 30, 30);
  EXPECT_TRUE(touchEvents().empty()) << "no touch at (0, 0) when the finger's position is unknown";

  // Ten fingers fill the slots; the eleventh gets none.
  screen.infoFails = false;
  // Ids 10 to 19 fill the slots, so 99 adds nothing and the last event belongs to 19.
  for (UINT32 id = 10; id < 20; ++id) finger(kPointerDown, id, 20, 20);
  finger(kPointerDown, 99, 20, 20);
  const std::vector<Event> events = touchEvents();
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events.back().touchId, 19);

  // A modal child keeps every finger from the parent.
  view->events.clear();
  Window child(std::make_unique<RecordingView>(50, 50));
  // While the modal child is open, the lift of finger 10 gives the parent's view no event.
  ASSERT_TRUE(child.openChild(*window, "modal", 1));
  finger(kPointerUp, 10, 20, 20);
  EXPECT_TRUE(touchEvents().empty());
}

TEST_F(TouchTest, WithoutPointerFunctionsTouchMessagesAreRegisteredAndRead) {
  touchApi().getPointerType = nullptr;
  touchApi().getPointerInfo = nullptr;
  // Without the pointer functions the window registers for WM_TOUCH once when it opens.
  openRecording(300, 200, 1.5f);
  ASSERT_EQ(screen.registered.size(), 1u);
  EXPECT_EQ(screen.registered[0], handleOf(*window));

  const auto input = [&](DWORD id, int x, int y, DWORD flags) {
    TOUCHINPUT touch{};
    const POINT at = toScreen(x, y);
    // The extra 99 hundredths stay under a whole pixel; at 1.5 the first touch still lands at
    // logical (20, 40).
    touch.x = at.x * 100 + 99;  // hundredths of a pixel
    touch.y = at.y * 100;
    touch.dwID = id;
    touch.dwFlags = flags;
    return touch;
  };
  screen.touches = {input(1, 30, 60, TOUCHEVENTF_DOWN), input(2, 90, 30, TOUCHEVENTF_DOWN),
                    input(1, 60, 60, TOUCHEVENTF_MOVE), input(2, 90, 30, 0), input(2, 90, 30, TOUCHEVENTF_UP)};
  const auto handle = reinterpret_cast<HTOUCHINPUT>(0x1234);
  SendMessageW(handleOf(*window), kTouchMessage, screen.touches.size(), reinterpret_cast<LPARAM>(handle));
  const std::vector<Event> events = touchEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, kEventTouchBegin);
  EXPECT_FLOAT_EQ(events[0].x, 20.0f);
  EXPECT_FLOAT_EQ(events[0].y, 40.0f);
  EXPECT_EQ(events[1].touchId, 2);
  EXPECT_EQ(events[2].type, kEventTouchMove);
  EXPECT_EQ(events[3].type, kEventTouchEnd);
  EXPECT_EQ(screen.closed, std::vector<HTOUCHINPUT>{handle});

  // Counts outside 1 to 32 are not read.
  SendMessageW(handleOf(*window), kTouchMessage, 0, reinterpret_cast<LPARAM>(handle));
  // Neither out-of-range count is read, so no further handle is closed.
  SendMessageW(handleOf(*window), kTouchMessage, 33, reinterpret_cast<LPARAM>(handle));
  EXPECT_EQ(screen.closed.size(), 1u);
}

TEST_F(TouchTest, TapsPressWidgetsAndPinchesZoomTheRoot) {
  ProbeWindow probes = makeProbeWindow(400, 300, 2.0f);
  window = std::move(probes.window);
  window->setScale(1.0f);
  ASSERT_TRUE(window->open("pinch"));
  window->show();
  updateFor(*window, 50);

  // The real pointer may rest over the window; only what the finger does counts.
  probes.left->pointers.clear();
  // (70, 50) lies inside the left probe, 20..120 by 20..80, so the tap presses it and marks the
  // press as from touch.
  finger(kPointerDown, 1, 70, 50);
  finger(kPointerUp, 1, 70, 50);
  std::vector<PointerEvent> tap;
  for (const PointerEvent& e : probes.left->pointers) {
    if (e.kind != kPointerMove) tap.push_back(e);
  }
  ASSERT_EQ(tap.size(), 2u);
  EXPECT_EQ(tap[0].kind, kPointerPress);
  EXPECT_TRUE(tap[0].fromTouch);
  EXPECT_EQ(tap[1].kind, kPointerRelease);

  // The fingers start 100 pixels apart and end 200 apart; the zoom stops at its 2.0 limit and the
  // 400 x 300 view becomes 800 x 600.
  finger(kPointerDown, 2, 150, 150);
  finger(kPointerDown, 3, 250, 150);
  finger(kPointerUpdate, 3, 300, 150, kInContact);
  finger(kPointerUpdate, 2, 100, 150, kInContact);
  finger(kPointerUp, 2, 100, 150);
  finger(kPointerUp, 3, 300, 150);
  EXPECT_EQ(logicalSizeOf(*window), std::make_pair(800, 600)) << "spreading fingers zooms in, up to the limit";
  EXPECT_TRUE(showsColour(*window, 790, 590, kContentColour));
}

TEST_F(TouchTest, MouseMessagesMadeFromTouchAreDropped) {
  openRecording(300, 200, 1.0f);
  // Raised so that the injected clicks land on this window and not on one above it.
  window->raise();
  const auto click = [&](int x, int y, ULONG_PTR extra) {
    const POINT at = toScreen(x, y);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_MOUSE;
      // Absolute mouse input is normalised to 0..65535 across the primary screen.
      input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
      input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
      input.mi.dwExtraInfo = extra;
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(2, inputs, sizeof(INPUT));
    updateFor(*window, 150);
  };

  click(100, 100, kTouchSignature | 0x12);
  EXPECT_EQ(view->count(kEventPress), 0u);
  click(100, 100, kPenSignature);
  EXPECT_EQ(view->count(kEventPress), 1u) << "the pen passes";

  // Mouse input next to a finger that just lifted is its echo; later it is the mouse.
  FakeClock clock;
  finger(kPointerDown, 1, 100, 100);
  finger(kPointerUp, 1, 100, 100);
  // 300 ms after the lift, a click 40 and 30 pixels away is dropped as an echo while one 100 and
  // 90 away counts; at 700 ms even the near one counts.
  clock.advance(300);
  click(140, 130, 0);
  EXPECT_EQ(view->count(kEventPress), 1u);
  click(200, 190, 0);
  EXPECT_EQ(view->count(kEventPress), 2u) << "far from the finger";
  clock.advance(400);
  click(140, 130, 0);
  EXPECT_EQ(view->count(kEventPress), 3u);
}

}  // namespace
}  // namespace vexo::testing
