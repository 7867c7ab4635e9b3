// Input through the shared desktop: clicks and drags injected with SendInput at two
// scales, typing and Tab, the zoom keys writing the settings file, and modal children with
// the keyboard focus.
#include "host_support.h"
#include "prefs/test_hooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexo::testing {
namespace {

// Absolute input is normalised to 0..65535 across the primary screen. On a screen 1920 pixels
// wide, x 960 gives MulDiv(960, 65535, 1919) = 32785. MOVE is always added, so a press or release
// lands at the given point and not at the pointer's earlier position.
void sendMouse(DWORD flags, int screenX, int screenY, ULONG_PTR extra = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input.mi.dwExtraInfo = extra;
  SendInput(1, &input, sizeof(INPUT));
}

void sendKey(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  // Both the virtual key and its scan code are filled in, so the window sees the same key
  // whichever field it reads.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(INPUT));
}

void typeKey(WORD virtualKey) {
  sendKey(virtualKey, false);
  sendKey(virtualKey, true);
}

// Unicode injection carries the UTF-16 unit as the scan code with no virtual key, so the character
// arrives whatever the keyboard layout. Press and release go in one SendInput call, so no other
// input falls between them. One wchar_t holds only a single UTF-16 unit.
void typeCharacter(wchar_t character) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE;
  }
  inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// Ctrl is held down around the key's press and release, so the window sees a Ctrl chord.
void ctrlKey(WORD virtualKey) {
  sendKey(VK_CONTROL, false);
  typeKey(virtualKey);
  sendKey(VK_CONTROL, true);
}

// The screen point of a position in view units.
POINT screenPoint(const Window& window, float x, float y) {
  const RECT client = clientOnScreen(window);
  return {client.left + static_cast<LONG>(std::lround(x * window.scale())),
          client.top + static_cast<LONG>(std::lround(y * window.scale()))};
}

class WindowInputTest : public HostTest {
 protected:
  // Opens, shows and activates, and waits for the focus. Injected keys go to the
  // foreground window, which a user's click would have made of it.
  void openAndActivate(Window& window, const char* title) {
    ASSERT_TRUE(window.open(title));
    window.show();
    window.raise();
    // The window must be in the foreground for SendInput keys to reach it. The extra 50 ms lets
    // pending activation messages be handled before any input is injected.
    SetForegroundWindow(handleOf(window));
    ASSERT_TRUE(updateUntil(window, [&] { return GetFocus() == handleOf(window); }));
    updateFor(window, 50);
  }
};

TEST_F(WindowInputTest, ClicksAndDragsReachTheWidgetUnderThePointerAtEveryScale) {
  // The left probe spans (20, 20) to (120, 80) and the right probe starts at x 280, with both 100
  // by 60 units.
  ProbeWindow probes = makeProbeWindow(400, 300);
  Window& window = *probes.window;
  window.setScale(1.0f);
  openAndActivate(window, "pointer");

  // Scale 1.5 checks that rounding to whole pixels still maps back to the right view units.
  for (const float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    window.setScale(scale);
    updateFor(window, 50);
    // Cleared after the rescale, so events caused by the resize are not counted.
    probes.left->pointers.clear();
    probes.right->pointers.clear();

    const POINT click = screenPoint(window, 70.0f, 50.0f);
    // The pointer moves there first with no button, so the press comes at a point the window
    // already has.
    sendMouse(0, click.x, click.y);
    sendMouse(MOUSEEVENTF_LEFTDOWN, click.x, click.y);
    sendMouse(MOUSEEVENTF_LEFTUP, click.x, click.y);
    // The press is taken as the event just before the last release.
    ASSERT_TRUE(updateUntil(window, [&] { return probes.left->pointers.size() >= 2 && probes.left->pointers.back().kind == kPointerRelease; }));
    const PointerEvent& press = probes.left->pointers[probes.left->pointers.size() - 2];
    EXPECT_EQ(press.kind, kPointerPress);
    // The click at (70, 50) minus the left probe's origin (20, 20) gives (50, 30). The tolerance
    // of 1 covers rounding at scale 1.5.
    EXPECT_NEAR(press.x, 50.0f, 1.0f);
    EXPECT_NEAR(press.y, 30.0f, 1.0f);
    EXPECT_EQ(probes.root->focused, probes.left);

    // A drag from the left probe ends on the right one, and the left one keeps it.
    const POINT from = screenPoint(window, 40.0f, 40.0f);
    const POINT to = screenPoint(window, 330.0f, 60.0f);
    // Moving to the start point and settling first, then clearing, makes the record begin with the
    // drag's press.
    sendMouse(0, from.x, from.y);
    updateFor(window, 50);
    probes.left->pointers.clear();
    sendMouse(MOUSEEVENTF_LEFTDOWN, from.x, from.y);
    // The midpoint move ensures at least one move is reported while the button is down.
    sendMouse(0, (from.x + to.x) / 2, (from.y + to.y) / 2);
    sendMouse(0, to.x, to.y);
    sendMouse(MOUSEEVENTF_LEFTUP, to.x, to.y);
    ASSERT_TRUE(updateUntil(window, [&] { return !probes.left->pointers.empty() && probes.left->pointers.back().kind == kPointerRelease; }));
    EXPECT_EQ(probes.left->pointers.front().kind, kPointerPress);
    size_t moves = 0;
    for (const PointerEvent& e : probes.left->pointers) moves += e.kind == kPointerMove;
    EXPECT_GE(moves, 1u);
    // The end point (330, 60) minus the left origin gives (310, 40), far outside the left probe's
    // 100-unit width. Events therefore keep coming to the probe that got the press, in its own
    // coordinates.
    EXPECT_NEAR(probes.left->pointers.back().x, 310.0f, 1.0f);
    EXPECT_NEAR(probes.left->pointers.back().y, 40.0f, 1.0f);
    // The right probe saw the pointer pass over it but got no press or release.
    for (const PointerEvent& e : probes.right->pointers) EXPECT_EQ(e.kind, kPointerMove) << "only hovering";
  }
}

TEST_F(WindowInputTest, TypedTextReachesTheFocusedFieldAndTabMovesOn) {
  ProbeWindow probes = makeProbeWindow(400, 300);
  Window& window = *probes.window;
  window.setScale(1.0f);
  openAndActivate(window, "typing");
  const POINT field = screenPoint(window, 70.0f, 50.0f);
  // The click lands inside the left probe, which takes the focus.
  sendMouse(MOUSEEVENTF_LEFTDOWN, field.x, field.y);
  sendMouse(MOUSEEVENTF_LEFTUP, field.x, field.y);
  ASSERT_TRUE(updateUntil(window, [&] { return probes.root->focused == probes.left; }));

  // Q without Shift arrives as the character 'q'. The two Unicode characters check input that no
  // key on the layout produces.
  typeKey('Q');
  typeCharacter(L'\u00e9');
  typeCharacter(L'\u20ac');
  // Collects only the character events, leaving out the key down and key up entries that the same
  // keys produce.
  const auto typed = [&] {
    std::vector<uint32_t> characters;
    for (const KeyEvent& k : probes.left->keys) {
      if (k.code == kKeyCharacter) characters.push_back(k.character);
    }
    return characters;
  };
  ASSERT_TRUE(updateUntil(window, [&] { return typed().size() >= 3; }));
  EXPECT_EQ(typed(), (std::vector<uint32_t>{'q', 0xE9, 0x20AC}));

  // Tab moves the focus from the left probe to the right one, and the next key then goes there.
  typeKey(VK_TAB);
  ASSERT_TRUE(updateUntil(window, [&] { return probes.root->focused == probes.right; }));
  typeKey('W');
  ASSERT_TRUE(updateUntil(window, [&] { return !probes.right->keys.empty(); }));
  EXPECT_EQ(probes.right->keys.back().character, uint32_t{'w'});
}

TEST_F(WindowInputTest, CtrlPlusMinusAndZeroZoomAndWriteTheSettingsFile) {
  // Settings go to a fresh folder, VEXO_ZOOM is removed, and the zoom state is reset, so nothing
  // from earlier runs or tests affects the file or the scale.
  const std::string folder = freshFolder("zoom-settings");
  ScopedEnv settingsDir("VEXO_PLUGINS_SETTINGS_DIR", folder.c_str());
  ScopedEnv noForcedZoom("VEXO_ZOOM", nullptr);
  resetZoomForTesting();
  const std::string file = folder + "/plugins.settings";

  ProbeWindow probes = makeProbeWindow(400, 300);
  Window& window = *probes.window;
  window.setScale(1.0f);
  openAndActivate(window, "zoom");
  // Looks for the zoom entry as written into the settings file text.
  const auto zoomEntry = [&](const char* value) {
    return readFile(file).find(std::string("<VALUE name=\"zoom\" val=\"") + value + "\"/>") != std::string::npos;
  };

  // Ctrl with the plus key (the =/+ key) steps the scale to 1.25. The 400-unit wide view is then
  // 500 pixels wide.
  ctrlKey(VK_OEM_PLUS);
  ASSERT_TRUE(updateUntil(window, [&] { return window.scale() == 1.25f; }));
  EXPECT_TRUE(zoomEntry("125")) << readFile(file);
  EXPECT_EQ(clientOnScreen(window).right - clientOnScreen(window).left, 500);
  EXPECT_TRUE(probes.left->keys.empty()) << "the zoom keys never reach the view";

  // Two more steps go up to 1.5 and back down to 1.25, so the file again holds 125. Ctrl+0 then
  // returns to 1.0, which the file stores as "auto" and not as a number.
  ctrlKey(VK_OEM_PLUS);
  ASSERT_TRUE(updateUntil(window, [&] { return window.scale() == 1.5f; }));
  ctrlKey(VK_OEM_MINUS);
  ASSERT_TRUE(updateUntil(window, [&] { return window.scale() == 1.25f; }));
  EXPECT_TRUE(zoomEntry("125"));
  ctrlKey('0');
  ASSERT_TRUE(updateUntil(window, [&] { return window.scale() == 1.0f; }));
  EXPECT_TRUE(zoomEntry("auto")) << readFile(file);
  // Point (390, 290) lies inside the 400 by 300 client at scale 1 but outside both probes. Seeing
  // the content colour there shows the window was repainted at the restored size.
  EXPECT_TRUE(showsColour(window, 390, 290, kContentColour));
}

TEST_F(WindowInputTest, AModalChildTakesTheInputAndGivesTheFocusBack) {
  ProbeWindow parentProbes = makeProbeWindow(400, 300);
  Window& parent = *parentProbes.window;
  parent.setScale(1.0f);
  openAndActivate(parent, "parent");

  auto child = std::make_unique<Window>(std::make_unique<RecordingView>(160, 100));
  ASSERT_TRUE(child->openChild(parent, "modal child", 0x0101));
  child->show();
  child->raise();
  // The child takes the keyboard focus once it is shown and raised.
  ASSERT_TRUE(updateUntil(parent, [&] { return GetFocus() == handleOf(*child); }));
  parentProbes.left->pointers.clear();

  // A click on the parent raises the child and reaches no widget of the parent.
  const POINT click = screenPoint(parent, 70.0f, 50.0f);
  // The focus is forced back onto the parent to check that the parent drops keys while the child
  // is open. The focus stays on the parent until the click.
  SetFocus(handleOf(parent));
  ASSERT_EQ(GetFocus(), handleOf(parent));
  typeKey('Q');
  updateFor(parent, 100);
  EXPECT_TRUE(parentProbes.content->keys.empty()) << "keys for the parent are dropped";
  ASSERT_EQ(GetFocus(), handleOf(parent));
  sendMouse(MOUSEEVENTF_LEFTDOWN, click.x, click.y);
  sendMouse(MOUSEEVENTF_LEFTUP, click.x, click.y);
  // The click brings the focus back to the child. The parent's left probe, which lies under the
  // click point, got no pointer events.
  ASSERT_TRUE(updateUntil(parent, [&] { return GetFocus() == handleOf(*child); }));
  updateFor(parent, 100);
  EXPECT_TRUE(parentProbes.left->pointers.empty());

  child->close();
  // Closing the child removes it from the parent's count at once, and the focus then returns to
  // the parent.
  EXPECT_EQ(parent.childCount(), 0);
  ASSERT_TRUE(updateUntil(parent, [&] { return GetFocus() == handleOf(parent); }));

  // A parent destroyed while its child is open takes the child's window with it.
  ASSERT_TRUE(child->openChild(parent, "second child", 0x0101));
  child->show();
  child->raise();
  ASSERT_TRUE(updateUntil(parent, [&] { return GetFocus() == handleOf(*child); }));
  // Destroying the parent's window closes the open child and clears its parent. The update call
  // that follows runs on a child with no parent.
  parentProbes.window.reset();
  EXPECT_FALSE(child->isOpen());
  EXPECT_EQ(child->parent(), nullptr);
  child->update();
}

}  // namespace
}  // namespace vexo::testing
