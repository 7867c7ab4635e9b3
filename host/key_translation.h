// The library's key values as the toolkit's event fields: the host key index of special
// keys, the character a key event carries, and the zoom shortcuts.
#pragma once

#include <cstdint>

namespace vexo {

// 1 to 27 for the keys the toolkit knows by name (Tab, arrows, Enter, F1 to F12, ...),
// 0 for every other key.
int32_t hostKeyIndex(uint32_t key);

// The character of a key press or release: printable ASCII only, letters lowered under
// Ctrl, nothing under Alt; releases also give the digits of keypad 1 to 9.
uint32_t keyCharacter(bool press, uint32_t key, bool ctrl, bool alt);

enum class ZoomKey { none, stepUp, stepDown, reset };

// Ctrl with plus (or '='), minus or zero, main keys or keypad; only without Alt.
ZoomKey zoomKeyOf(uint32_t key, bool ctrl, bool alt);

}  // namespace vexo
