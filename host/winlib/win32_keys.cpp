// Turns Win32 key messages into key events: the key table, the modifier state, and the
// characters of keys that are not in the table.
#include "internals.h"

namespace winlib {

namespace {

constexpr LPARAM kExtendedBit = 1 << 24;

// Page Up, Page Down, End, Home, Left, Up, Right, Down in virtual-key order; the keypad
// forms (without the extended bit) sit 0x40 above the dedicated keys.
constexpr uint32_t kNavigationBase = WINLIB_KEY_PAGE_UP;
constexpr uint32_t kKeypadNavigationOffset = WINLIB_KEY_PAD_PAGE_UP - WINLIB_KEY_PAGE_UP;

// The key a virtual key stands for no matter which modifiers are down, so that the
// shortcut Ctrl+A reads as 'a' and Shift+= as '='.
uint32_t characterKey(UINT virtualKey, UINT scanCode) {
  if (MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR) & 0x80000000u) return 0;  // dead key
  const BYTE noModifiers[256] = {};
  wchar_t units[4] = {};
  // Flag 4 leaves the keyboard state alone, so a following WM_CHAR still sees it.
  const int count = ToUnicode(virtualKey, scanCode, noModifiers, units, 4, 4);
  if (count <= 0) return 0;
  return IS_HIGH_SURROGATE(units[0]) ? 0xFFFDu : static_cast<uint32_t>(units[0]);
}

uint32_t tableKey(UINT virtualKey, bool extended, UINT scanCode) {
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return WINLIB_KEY_F1 + (virtualKey - VK_F1);
  if (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) {
    const uint32_t key = kNavigationBase + (virtualKey - VK_PRIOR);
    return extended ? key : key + kKeypadNavigationOffset;
  }
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return WINLIB_KEY_PAD_0 + (virtualKey - VK_NUMPAD0);
  if (virtualKey >= VK_MULTIPLY && virtualKey <= VK_DIVIDE) {
    return WINLIB_KEY_PAD_MULTIPLY + (virtualKey - VK_MULTIPLY);
  }
  switch (virtualKey) {
    case VK_BACK: return WINLIB_KEY_BACKSPACE;
    case VK_CLEAR: return WINLIB_KEY_PAD_CLEAR;
    case VK_PAUSE: return WINLIB_KEY_PAUSE;
    case VK_CAPITAL: return WINLIB_KEY_CAPS_LOCK;
    case VK_SNAPSHOT: return WINLIB_KEY_PRINT_SCREEN;
    case VK_INSERT: return extended ? WINLIB_KEY_INSERT : WINLIB_KEY_PAD_INSERT;
    case VK_DELETE: return extended ? WINLIB_KEY_DELETE : WINLIB_KEY_PAD_DELETE;
    case VK_RETURN: return extended ? uint32_t{WINLIB_KEY_PAD_ENTER} : characterKey(virtualKey, scanCode);
    case VK_NUMLOCK: return WINLIB_KEY_NUM_LOCK;
    case VK_SCROLL: return WINLIB_KEY_SCROLL_LOCK;
    case VK_LWIN: return WINLIB_KEY_SUPER_L;
    case VK_RWIN: return WINLIB_KEY_SUPER_R;
    case VK_SHIFT:
      // The message names only "Shift"; the scan code tells which one.
      return MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX) == VK_RSHIFT ? WINLIB_KEY_SHIFT_R : WINLIB_KEY_SHIFT_L;
    case VK_LSHIFT: return WINLIB_KEY_SHIFT_L;
    case VK_RSHIFT: return WINLIB_KEY_SHIFT_R;
    case VK_CONTROL: return extended ? WINLIB_KEY_CTRL_R : WINLIB_KEY_CTRL_L;
    case VK_LCONTROL: return WINLIB_KEY_CTRL_L;
    case VK_RCONTROL: return WINLIB_KEY_CTRL_R;
    case VK_MENU: return extended ? WINLIB_KEY_ALT_R : WINLIB_KEY_ALT_L;
    case VK_LMENU: return WINLIB_KEY_ALT_L;
    case VK_RMENU: return WINLIB_KEY_ALT_R;
    default: return characterKey(virtualKey, scanCode);
  }
}

bool isDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }
bool isToggled(int virtualKey) { return (GetKeyState(virtualKey) & 1) != 0; }

}  // namespace

double messageTime() { return static_cast<double>(static_cast<DWORD>(GetMessageTime())) / 1000.0; }

uint32_t modifierState() {
  uint32_t state = 0;
  if (isDown(VK_SHIFT)) state |= WINLIB_MOD_SHIFT;
  if (isDown(VK_CONTROL)) state |= WINLIB_MOD_CTRL;
  if (isDown(VK_MENU)) state |= WINLIB_MOD_ALT;
  if (isDown(VK_LWIN) || isDown(VK_RWIN)) state |= WINLIB_MOD_SUPER;
  if (isToggled(VK_NUMLOCK)) state |= WINLIB_MOD_NUM_LOCK;
  if (isToggled(VK_SCROLL)) state |= WINLIB_MOD_SCROLL_LOCK;
  if (isToggled(VK_CAPITAL)) state |= WINLIB_MOD_CAPS_LOCK;
  return state;
}

void fillKeyPosition(HWND window, WinlibKeyEvent& event) {
  const DWORD packed = GetMessagePos();
  POINT point{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
  event.xRoot = point.x;
  event.yRoot = point.y;
  ScreenToClient(window, &point);
  event.x = point.x;
  event.y = point.y;
}

WinlibKeyEvent translateKey(HWND window, uint32_t kind, WPARAM wParam, LPARAM lParam) {
  WinlibKeyEvent event{};
  event.kind = kind;
  event.time = messageTime();
  fillKeyPosition(window, event);
  event.keycode = static_cast<uint32_t>((lParam >> 16) & 0xFF);
  event.key = tableKey(static_cast<UINT>(wParam), (lParam & kExtendedBit) != 0, event.keycode);
  event.state = withoutOwnModifier(modifierState(), event.key);
  return event;
}

}  // namespace winlib
