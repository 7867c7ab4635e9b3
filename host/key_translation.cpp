// Key tables of the host: special keys by index, characters of key events, zoom keys.
#include "host/key_translation.h"

#include "host/winlib/winlib.h"

namespace vexo {

namespace {

// Space (0x20) is excluded, since hostKeyIndex already reports it as index 9.
bool isPrintableAscii(uint32_t key) { return key >= 0x21 && key <= 0x7E; }

}  // namespace

int32_t hostKeyIndex(uint32_t key) {
  switch (key) {
    case WINLIB_KEY_TAB: return 1;
    case WINLIB_KEY_LEFT: return 2;
    case WINLIB_KEY_RIGHT: return 3;
    case WINLIB_KEY_UP: return 4;
    case WINLIB_KEY_DOWN: return 5;
    case WINLIB_KEY_PAGE_UP: return 6;
    case WINLIB_KEY_PAGE_DOWN: return 7;
    case WINLIB_KEY_ENTER:
    case WINLIB_KEY_PAD_ENTER: return 8;
    case WINLIB_KEY_SPACE: return 9;
    case WINLIB_KEY_ESCAPE: return 10;
    case WINLIB_KEY_BACKSPACE: return 11;
    case WINLIB_KEY_DELETE: return 12;
    case WINLIB_KEY_HOME: return 13;
    case WINLIB_KEY_END: return 14;
    case WINLIB_KEY_INSERT: return 27;
    default: break;
  }
  // The F keys are taken as one contiguous range, giving 15 to 26; F3 gives 17.
  if (key >= WINLIB_KEY_F1 && key <= WINLIB_KEY_F12) return static_cast<int32_t>(15 + (key - WINLIB_KEY_F1));
  return 0;
}

uint32_t keyCharacter(bool press, uint32_t key, bool ctrl, bool alt) {
  if (!press) {
    if (isPrintableAscii(key)) return key;
    // A strict lower bound, so keypad 0 gives nothing on release; keypad 5 gives '5'.
    if (key > WINLIB_KEY_PAD_0 && key <= WINLIB_KEY_PAD_9) return '0' + (key - WINLIB_KEY_PAD_0);
    return 0;
  }
  // Alt suppresses every character on a press, and non-printable keys never carry one.
  if (alt || !isPrintableAscii(key)) return 0;
  // Ctrl+A yields 'a', so shortcuts see the same character with or without Shift.
  if (ctrl && key >= 'A' && key <= 'Z') return key - 'A' + 'a';
  return key;
}

ZoomKey zoomKeyOf(uint32_t key, bool ctrl, bool alt) {
  // Any zoom shortcut needs Ctrl held and Alt released.
  if (!ctrl || alt) return ZoomKey::none;
  switch (key) {
    case '+':
    case '=':
    case WINLIB_KEY_PAD_ADD: return ZoomKey::stepUp;
    case '-':
    case WINLIB_KEY_PAD_SUBTRACT: return ZoomKey::stepDown;
    case '0':
    case WINLIB_KEY_PAD_0: return ZoomKey::reset;
    default: return ZoomKey::none;
  }
}

}  // namespace vexo
