// The fingers a window tracks: ten slots, each holding the id of a finger that is down.
#pragma once

#include <cstdint>

namespace vexo {

inline constexpr int kTouchSlotCount = 10;

struct TouchSlot {
  bool active = false;
  int32_t id = 0;
};

enum class TouchPhase { begin, move, end, cancel };

// Updates the slots for one finger report and returns the toolkit event type it gives
// (touch begin, move, end or cancel), or 0 when it gives none: a finger without a slot
// that moves or lifts, or a new finger while all slots are taken.
int32_t trackTouch(TouchSlot (&slots)[kTouchSlotCount], TouchPhase phase, int32_t id);

// Frees every slot: fingers lost without an end are forgotten.
void forgetTouches(TouchSlot (&slots)[kTouchSlotCount]);

}  // namespace vexo
