// The key table: virtual keys with their scan codes and extended bits become library
// keys; keys outside the table become the character they give without modifiers.
#include "internals.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace winlib_test {
namespace {

// The virtual key, scan code and extended bit of a key message, with the library key expected from
// them.
struct KeyCase {
  const char* name;
  UINT virtualKey;
  UINT scanCode;
  bool extended;
  uint32_t key;
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

// Keys that share a virtual key are split by the extended bit (Home or keypad Home, Enter or
// keypad Enter, left or right Ctrl and Alt) or, for the generic VK_SHIFT, by the scan code 0x2A or
// 0x36. The last three rows are not in the table and give the key's character without modifiers,
// so 'A' gives 'a'.
const KeyCase kKeyCases[] = {
    {"F1", VK_F1, 0x3B, false, WINLIB_KEY_F1},
    {"F12", VK_F12, 0x58, false, WINLIB_KEY_F12},
    {"Home", VK_HOME, 0x47, true, WINLIB_KEY_HOME},
    {"KeypadHome", VK_HOME, 0x47, false, WINLIB_KEY_PAD_HOME},
    {"PageUp", VK_PRIOR, 0x49, true, WINLIB_KEY_PAGE_UP},
    {"KeypadPageDown", VK_NEXT, 0x51, false, WINLIB_KEY_PAD_PAGE_DOWN},
    {"Left", VK_LEFT, 0x4B, true, WINLIB_KEY_LEFT},
    {"KeypadLeft", VK_LEFT, 0x4B, false, WINLIB_KEY_PAD_LEFT},
    {"Down", VK_DOWN, 0x50, true, WINLIB_KEY_DOWN},
    {"Insert", VK_INSERT, 0x52, true, WINLIB_KEY_INSERT},
    {"KeypadInsert", VK_INSERT, 0x52, false, WINLIB_KEY_PAD_INSERT},
    {"Delete", VK_DELETE, 0x53, true, WINLIB_KEY_DELETE},
    {"KeypadDelete", VK_DELETE, 0x53, false, WINLIB_KEY_PAD_DELETE},
    {"Enter", VK_RETURN, 0x1C, false, WINLIB_KEY_ENTER},
    {"KeypadEnter", VK_RETURN, 0x1C, true, WINLIB_KEY_PAD_ENTER},
    {"Keypad0", VK_NUMPAD0, 0x52, false, WINLIB_KEY_PAD_0},
    {"Keypad9", VK_NUMPAD9, 0x49, false, WINLIB_KEY_PAD_9},
    {"KeypadMultiply", VK_MULTIPLY, 0x37, false, WINLIB_KEY_PAD_MULTIPLY},
    {"KeypadAdd", VK_ADD, 0x4E, false, WINLIB_KEY_PAD_ADD},
    {"KeypadSubtract", VK_SUBTRACT, 0x4A, false, WINLIB_KEY_PAD_SUBTRACT},
    {"KeypadDecimal", VK_DECIMAL, 0x53, false, WINLIB_KEY_PAD_DECIMAL},
    {"KeypadDivide", VK_DIVIDE, 0x35, true, WINLIB_KEY_PAD_DIVIDE},
    {"KeypadClear", VK_CLEAR, 0x4C, false, WINLIB_KEY_PAD_CLEAR},
    {"LeftShift", VK_SHIFT, 0x2A, false, WINLIB_KEY_SHIFT_L},
    {"RightShift", VK_SHIFT, 0x36, false, WINLIB_KEY_SHIFT_R},
    {"LeftCtrl", VK_CONTROL, 0x1D, false, WINLIB_KEY_CTRL_L},
    {"RightCtrl", VK_CONTROL, 0x1D, true, WINLIB_KEY_CTRL_R},
    {"LeftAlt", VK_MENU, 0x38, false, WINLIB_KEY_ALT_L},
    {"RightAlt", VK_MENU, 0x38, true, WINLIB_KEY_ALT_R},
    {"LeftWindows", VK_LWIN, 0x5B, true, WINLIB_KEY_SUPER_L},
    {"RightWindows", VK_RWIN, 0x5C, true, WINLIB_KEY_SUPER_R},
    {"CapsLock", VK_CAPITAL, 0x3A, false, WINLIB_KEY_CAPS_LOCK},
    {"NumLock", VK_NUMLOCK, 0x45, true, WINLIB_KEY_NUM_LOCK},
    {"ScrollLock", VK_SCROLL, 0x46, false, WINLIB_KEY_SCROLL_LOCK},
    {"Pause", VK_PAUSE, 0x45, false, WINLIB_KEY_PAUSE},
    {"PrintScreen", VK_SNAPSHOT, 0x37, true, WINLIB_KEY_PRINT_SCREEN},
    {"Backspace", VK_BACK, 0x0E, false, WINLIB_KEY_BACKSPACE},
    {"Tab", VK_TAB, 0x0F, false, WINLIB_KEY_TAB},
    {"Escape", VK_ESCAPE, 0x01, false, WINLIB_KEY_ESCAPE},
    {"Space", VK_SPACE, 0x39, false, WINLIB_KEY_SPACE},
    {"LetterWithoutShift", 'A', 0x1E, false, 'a'},
    {"Digit", '1', 0x02, false, '1'},
    {"PlusKeyGivesItsUnshiftedCharacter", VK_OEM_PLUS, 0x0D, false, '='},
};

// There is no fixture: translateKey is called with a null view, so the table is checked without
// any window.
class KeyTableTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, PressAndReleaseGiveTheKeyAndTheScanCode) {
  const KeyCase& key = GetParam();
  // Bit 0 is a repeat count of 1, bits 16 to 23 hold the scan code and bit 24 the extended flag,
  // so Home (0x47, extended) gives 0x01470001.
  const LPARAM lParam = 1 | (LPARAM{key.scanCode} << 16) | (key.extended ? LPARAM{1} << 24 : 0);
  const WinlibKeyEvent press = winlib::translateKey(nullptr, WINLIB_KEY_PRESS, key.virtualKey, lParam);
  EXPECT_EQ(press.kind, uint32_t{WINLIB_KEY_PRESS});
  EXPECT_EQ(press.key, key.key);
  EXPECT_EQ(press.keycode, key.scanCode);
  const WinlibKeyEvent release =
      winlib::translateKey(nullptr, WINLIB_KEY_RELEASE, key.virtualKey, lParam | (LPARAM{3} << 30));
  EXPECT_EQ(release.kind, uint32_t{WINLIB_KEY_RELEASE});
  EXPECT_EQ(release.key, key.key);
}

INSTANTIATE_TEST_SUITE_P(Win32, KeyTableTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace winlib_test
