// Input through the shared desktop: focus, keys injected with SendInput (they carry the
// real modifier state), and the pointer entering and leaving a view.
#include "view_fixture.h"

#include <gtest/gtest.h>

namespace winlib_test {
namespace {

// Injects one keyboard event through the system input queue, so it reaches whichever window has
// focus and updates the real key state. Passing the virtual key, the scan code and the extended
// flag together lets the library tell apart keys that share a virtual key, such as Home and keypad
// Home.
void sendKey(WORD virtualKey, WORD scanCode, bool extended, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = scanCode;
  input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &input, sizeof(INPUT));
}

void movePointerTo(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute moves are given in 0..65535 across the primary screen, so pixels are scaled by the
  // last pixel index: on a 1024-wide screen x = 150 gives MulDiv(150, 65535, 1023) = 9609.
  input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(INPUT));
}

class DesktopTest : public ViewFixture {
protected:
  // Desktop input goes to the foreground window, so the view is raised with force and must report
  // focus before any key is injected. The short pump lets trailing activation events arrive before
  // the recorder is cleared.
  void SetUp() override {
    ViewFixture::SetUp();
    ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
    ASSERT_EQ(winlibShow(view.get(), WINLIB_SHOW_FORCE_RAISE), WINLIB_SUCCESS);
    winlibGrabFocus(view.get());
    ASSERT_TRUE(pumpUntilEvent(WINLIB_FOCUS_IN));
    pumpFor(30);
    recorder.events.clear();
  }
};

struct InjectedKey {
  const char* name;
  WORD virtualKey;
  WORD scanCode;
  bool extended;
  uint32_t key;
  // The modifier bit that the key itself sets, or 0 for other keys; the key's own press must not
  // already carry it in its state.
  uint32_t ownModifier;
};

TEST_F(DesktopTest, InjectedKeysFollowTheKeyTable) {
  // Function keys and keypad digits are numbered one after another in the library, so F5 is F1 + 4
  // and keypad 5 is PAD_0 + 5.
  const InjectedKey keys[] = {
      {"F5", VK_F5, 0x3F, false, WINLIB_KEY_F1 + 4, 0},
      {"Home", VK_HOME, 0x47, true, WINLIB_KEY_HOME, 0},
      {"KeypadHome", VK_HOME, 0x47, false, WINLIB_KEY_PAD_HOME, 0},
      {"Keypad5", VK_NUMPAD5, 0x4C, false, WINLIB_KEY_PAD_0 + 5, 0},
      {"KeypadEnter", VK_RETURN, 0x1C, true, WINLIB_KEY_PAD_ENTER, 0},
      {"Enter", VK_RETURN, 0x1C, false, WINLIB_KEY_ENTER, 0},
      {"LeftShift", VK_LSHIFT, 0x2A, false, WINLIB_KEY_SHIFT_L, WINLIB_MOD_SHIFT},
      {"RightShift", VK_RSHIFT, 0x36, false, WINLIB_KEY_SHIFT_R, WINLIB_MOD_SHIFT},
      {"LeftCtrl", VK_LCONTROL, 0x1D, false, WINLIB_KEY_CTRL_L, WINLIB_MOD_CTRL},
      {"RightCtrl", VK_RCONTROL, 0x1D, true, WINLIB_KEY_CTRL_R, WINLIB_MOD_CTRL},
      {"LeftAlt", VK_LMENU, 0x38, false, WINLIB_KEY_ALT_L, WINLIB_MOD_ALT},
  };
  for (const InjectedKey& key : keys) {
    SCOPED_TRACE(key.name);
    // Each key starts from an empty recorder, so last() finds only this key's press and release.
    recorder.events.clear();
    sendKey(key.virtualKey, key.scanCode, key.extended, false);
    sendKey(key.virtualKey, key.scanCode, key.extended, true);
    // The release is injected last, so its arrival means the press was recorded too.
    ASSERT_TRUE(pumpUntilEvent(WINLIB_KEY_RELEASE));
    const WinlibEvent* press = recorder.last(WINLIB_KEY_PRESS);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->key.key, key.key);
    EXPECT_EQ(press->key.keycode, key.scanCode);
    EXPECT_EQ(recorder.last(WINLIB_KEY_RELEASE)->key.key, key.key);
    if (key.ownModifier) {
      // The state holds the modifiers as they were before this key, so pressing Shift alone
      // reports no Shift.
      EXPECT_EQ(press->key.state & key.ownModifier, 0u);
    }
  }
}

TEST_F(DesktopTest, HeldShiftShowsInTheStateButNotInTheKey) {
  sendKey(VK_LSHIFT, 0x2A, false, false);
  sendKey('A', 0x1E, false, false);
  sendKey('A', 0x1E, false, true);
  sendKey(VK_LSHIFT, 0x2A, false, true);
  // Waits for both releases, A and then Shift, so the Shift release cannot spill into a later
  // test.
  ASSERT_TRUE(pumpUntil([&] { return recorder.count(WINLIB_KEY_RELEASE) >= 2; }));

  const std::vector<WinlibEvent> presses = recorder.all(WINLIB_KEY_PRESS);
  ASSERT_EQ(presses.size(), 2u);
  // presses[0] is Shift itself. The key stays the unshifted 'a', while the text event below
  // carries the shifted 'A'.
  EXPECT_EQ(presses[1].key.key, uint32_t{'a'});
  EXPECT_TRUE(presses[1].key.state & WINLIB_MOD_SHIFT);
  const WinlibEvent* text = recorder.last(WINLIB_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text.character, uint32_t{'A'});
  EXPECT_STREQ(text->text.string, "A");
  EXPECT_TRUE(text->text.state & WINLIB_MOD_SHIFT);
}

TEST_F(DesktopTest, FocusMovesBetweenViewsAndPassiveShowingTakesNone) {
  EXPECT_TRUE(winlibHasFocus(view.get()));
  Recorder otherRecorder;
  ViewPtr other = makeRecordedView(world.get(), otherRecorder, 500, 100);
  ASSERT_EQ(winlibShow(other.get(), WINLIB_SHOW_PASSIVE), WINLIB_SUCCESS);
  // No event is expected here, so the test pumps for a fixed time to give any wrong focus change a
  // chance to show.
  pumpFor(50);
  EXPECT_FALSE(winlibHasFocus(other.get()));
  EXPECT_EQ(otherRecorder.count(WINLIB_FOCUS_IN), 0u);

  ASSERT_EQ(winlibShow(other.get(), WINLIB_SHOW_FORCE_RAISE), WINLIB_SUCCESS);
  EXPECT_EQ(winlibGrabFocus(other.get()), WINLIB_SUCCESS);
  ASSERT_TRUE(pumpUntil([&] { return otherRecorder.count(WINLIB_FOCUS_IN) > 0; }));
  // Exactly one FOCUS_OUT: the first view lost focus once.
  EXPECT_EQ(recorder.count(WINLIB_FOCUS_OUT), 1u);
  EXPECT_TRUE(winlibHasFocus(other.get()));
  EXPECT_FALSE(winlibHasFocus(view.get()));
}

TEST_F(DesktopTest, PointerEntersMovesAndLeaves) {
  // Parks the pointer outside the view, whose client area spans 100..420 by 100..340 on the
  // screen, so the next move counts as an entry.
  movePointerTo(10, 10);
  pumpFor(50);
  recorder.events.clear();

  movePointerTo(150, 170);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_MOTION));
  ASSERT_GE(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[0].kind, uint32_t{WINLIB_POINTER_IN});
  EXPECT_EQ(recorder.events[1].kind, uint32_t{WINLIB_MOTION});
  // Screen (150, 170) minus the client origin (100, 100) gives the view position (50, 70), while
  // xRoot keeps the screen value.
  EXPECT_EQ(recorder.events[1].motion.x, 50);
  EXPECT_EQ(recorder.events[1].motion.y, 70);
  EXPECT_EQ(recorder.events[1].motion.xRoot, 150);

  EXPECT_EQ(winlibSetCursor(view.get(), WINLIB_CURSOR_CARET), WINLIB_SUCCESS);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
  // A cursor value the library does not know is refused.
  EXPECT_EQ(winlibSetCursor(view.get(), 10), WINLIB_BAD_PARAMETER);

  movePointerTo(10, 10);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_POINTER_OUT));
  // Moving inside the view after entering it does not count as a second entry.
  EXPECT_EQ(recorder.count(WINLIB_POINTER_IN), 1u);

  // Coming back counts as entering again.
  movePointerTo(150, 170);
  ASSERT_TRUE(pumpUntil([&] { return recorder.count(WINLIB_POINTER_IN) == 2; }));
}

}  // namespace
}  // namespace winlib_test
