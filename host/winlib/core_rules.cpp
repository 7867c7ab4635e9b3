// Rules the core applies across worlds and views: owned strings, valid points and
// sizes, the checks before a view is realized, and the modifier bit a key owns.
#include "internals.h"

#include <cstring>
#include <new>

namespace winlib {

// Returns early when handed the slot's own text. Null and empty both clear the slot, and a failed
// allocation leaves the old text in place.
WinlibStatus assignString(OwnedString& slot, const char* text) {
  if (text == slot.get()) return WINLIB_SUCCESS;
  if (!text || !*text) {
    slot.reset();
    return WINLIB_SUCCESS;
  }
  const size_t length = std::strlen(text);
  OwnedString copy(new (std::nothrow) char[length + 1]);
  if (!copy) return WINLIB_NO_MEMORY;
  std::memcpy(copy.get(), text, length + 1);
  slot = std::move(copy);
  return WINLIB_SUCCESS;
}

// Allocates one extra byte even for zero length, so data() is never null after success; on failure
// the old bytes and length stay.
bool ByteBuffer::assign(const void* data, size_t length) {
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) return false;
  if (length) std::memcpy(copy.get(), data, length);
  copy[length] = '\0';
  bytes_ = std::move(copy);
  length_ = length;
  return true;
}

// The range stops at 32766 and at -32767; view.cpp marks unset positions with -32768.
bool isValidPoint(int32_t x, int32_t y) { return x >= -32767 && x <= 32766 && y >= -32767 && y <= 32766; }

// Both dimensions must fit the 16-bit fields of a size hint, and zero is refused, since zero marks
// an unset hint.
bool isValidSize(int32_t width, int32_t height) {
  return width >= 1 && width <= 32767 && height >= 1 && height <= 32767;
}

bool isHintSet(WinlibArea area) { return area.width != 0 && area.height != 0; }

bool isConfigured(const WinlibView* view) { return view->lastConfigure.kind == WINLIB_CONFIGURE; }

bool isExposing(const WinlibWorld* world) { return world->phase == kExposing; }

// The checks run in this order, so a missing backend is reported before a missing event function,
// default size or an expose in progress.
WinlibStatus realizePrecondition(const WinlibView* view) {
  if (!view->backend || !view->backend->configure) return WINLIB_BAD_BACKEND;
  const WinlibArea size = view->sizeHints[WINLIB_DEFAULT_SIZE];
  if (!view->eventFunc || size.width == 0 || size.height == 0) return WINLIB_BAD_CONFIGURATION;
  if (isExposing(view->world)) return WINLIB_BAD_CALL;
  return WINLIB_SUCCESS;
}

// A key event's state drops the bit the key itself controls: left shift with shift and ctrl set
// leaves ctrl; other keys keep the state.
uint32_t withoutOwnModifier(uint32_t state, uint32_t key) {
  switch (key) {
    case WINLIB_KEY_SHIFT_L:
    case WINLIB_KEY_SHIFT_R: return state & ~uint32_t{WINLIB_MOD_SHIFT};
    case WINLIB_KEY_CTRL_L:
    case WINLIB_KEY_CTRL_R: return state & ~uint32_t{WINLIB_MOD_CTRL};
    case WINLIB_KEY_ALT_L:
    case WINLIB_KEY_ALT_R: return state & ~uint32_t{WINLIB_MOD_ALT};
    case WINLIB_KEY_SUPER_L:
    case WINLIB_KEY_SUPER_R: return state & ~uint32_t{WINLIB_MOD_SUPER};
    case WINLIB_KEY_NUM_LOCK: return state & ~uint32_t{WINLIB_MOD_NUM_LOCK};
    case WINLIB_KEY_SCROLL_LOCK: return state & ~uint32_t{WINLIB_MOD_SCROLL_LOCK};
    case WINLIB_KEY_CAPS_LOCK: return state & ~uint32_t{WINLIB_MOD_CAPS_LOCK};
    default: return state;
  }
}

}  // namespace winlib
