// Plain records shared by the host, the Root and the widgets: the host's input event, what
// widgets receive for pointer and keys, a finger that is down, and the accessibility
// description a widget gives of itself.
#pragma once

#include "toolkit/geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexo {

// Event::type
inline constexpr int32_t kEventPress = 0;
inline constexpr int32_t kEventRelease = 1;
inline constexpr int32_t kEventMove = 2;
inline constexpr int32_t kEventScroll = 3;
inline constexpr int32_t kEventKeyDown = 5;
inline constexpr int32_t kEventKeyUp = 6;
inline constexpr int32_t kEventText = 7;
inline constexpr int32_t kEventFocusIn = 8;
inline constexpr int32_t kEventFocusOut = 9;
inline constexpr int32_t kEventTouchBegin = 10;
inline constexpr int32_t kEventTouchMove = 11;
inline constexpr int32_t kEventTouchEnd = 12;
inline constexpr int32_t kEventTouchCancel = 13;

// Event::key: the host's index of a special key; 0 for every other key.
inline constexpr int32_t kHostKeyTab = 1;
inline constexpr int32_t kHostKeyLeft = 2;
inline constexpr int32_t kHostKeyRight = 3;
inline constexpr int32_t kHostKeyUp = 4;
inline constexpr int32_t kHostKeyDown = 5;
inline constexpr int32_t kHostKeyPageUp = 6;
inline constexpr int32_t kHostKeyPageDown = 7;
inline constexpr int32_t kHostKeyEnter = 8;
inline constexpr int32_t kHostKeySpace = 9;
inline constexpr int32_t kHostKeyEscape = 10;
inline constexpr int32_t kHostKeyBackspace = 11;
inline constexpr int32_t kHostKeyDelete = 12;
inline constexpr int32_t kHostKeyHome = 13;
inline constexpr int32_t kHostKeyEnd = 14;
inline constexpr int32_t kHostKeyF1 = 15;  // F1 to F12 are 15 to 26
inline constexpr int32_t kHostKeyInsert = 27;

// What the host reports to the Root. Positions are in view units.
struct Event {
  int32_t type = 0;
  float x = 0.0f;
  float y = 0.0f;
  int32_t button = 0;  // 0 left, 1 right, 2 middle, 3 and 4 extra buttons
  float scroll = 0.0f;
  bool shift = false;
  int32_t key = 0;
  uint32_t character = 0;
  bool alt = false;
  bool ctrl = false;
  int32_t touchId = 0;
};

// PointerEvent::kind
inline constexpr int32_t kPointerPress = 0;
inline constexpr int32_t kPointerRelease = 1;
inline constexpr int32_t kPointerMove = 2;
inline constexpr int32_t kPointerWheel = 3;
inline constexpr int32_t kPointerDoubleClick = 4;

// Positions are logical units relative to the receiving widget's top-left.
struct PointerEvent {
  int32_t kind = 0;
  float x = 0.0f;
  float y = 0.0f;
  int32_t button = 0;
  float wheel = 0.0f;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool fromTouch = false;
};

// KeyEvent::code, the toolkit's own key numbering. Space and Escape are swapped with
// respect to the host's indices.
inline constexpr int32_t kKeyNone = 0;
inline constexpr int32_t kKeyTab = 1;
inline constexpr int32_t kKeyLeft = 2;
inline constexpr int32_t kKeyRight = 3;
inline constexpr int32_t kKeyUp = 4;
inline constexpr int32_t kKeyDown = 5;
inline constexpr int32_t kKeyPageUp = 6;
inline constexpr int32_t kKeyPageDown = 7;
inline constexpr int32_t kKeyEnter = 8;
inline constexpr int32_t kKeyEscape = 9;
inline constexpr int32_t kKeySpace = 10;
inline constexpr int32_t kKeyBackspace = 11;
inline constexpr int32_t kKeyDelete = 12;
inline constexpr int32_t kKeyHome = 13;
inline constexpr int32_t kKeyEnd = 14;
inline constexpr int32_t kKeyCharacter = 15;
inline constexpr int32_t kKeyF1 = 16;  // F1 to F12 are 16 to 27
inline constexpr int32_t kKeyInsert = 28;
inline constexpr int32_t kKeyShortcut = 29;  // a character typed with Ctrl

struct KeyEvent {
  int32_t code = 0;
  uint32_t character = 0;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// One finger that is down; positions in logical units.
struct TouchPoint {
  int32_t id = 0;
  Point pos;
  Point start;
  double startMs = 0.0;
  bool moved = false;
};

// AccessInfo::role
inline constexpr int32_t kRolePushButton = 1;
inline constexpr int32_t kRoleToggle = 2;
inline constexpr int32_t kRoleSpinButton = 4;
inline constexpr int32_t kRoleChoice = 5;
inline constexpr int32_t kRoleStaticText = 6;
inline constexpr int32_t kRoleText = 7;
inline constexpr int32_t kRoleProgress = 8;
inline constexpr int32_t kRoleGroup = 9;
inline constexpr int32_t kRoleSelectionList = 10;
inline constexpr int32_t kRoleMenu = 12;
inline constexpr int32_t kRoleSubmenuItem = 13;
inline constexpr int32_t kRoleMenuItem = 14;
inline constexpr int32_t kRoleList = 15;

// An action may hold a raw pointer to its widget: invoke it only while the widget lives.
struct AccessAction {
  std::string name;
  std::function<void()> invoke;
};

struct AccessInfo {
  int32_t role = 0;
  std::string name;
  std::string value;
  bool hasRange = false;
  float rangeMin = 0.0f;
  float rangeMax = 0.0f;
  float rangeValue = 0.0f;
  std::string description;
  bool expandable = false;
  bool expanded = false;
  std::vector<AccessAction> actions;
};

}  // namespace vexo
