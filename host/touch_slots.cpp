// Finger slots: a known finger keeps its slot, a new one takes the lowest free slot.
#include "host/touch_slots.h"

#include "toolkit/event.h"

namespace vexo {

int32_t trackTouch(TouchSlot (&slots)[kTouchSlotCount], TouchPhase phase, int32_t id) {
  for (TouchSlot& slot : slots) {
    if (!slot.active || slot.id != id) continue;
    switch (phase) {
      case TouchPhase::begin: return kEventTouchBegin;
      case TouchPhase::move: return kEventTouchMove;
      case TouchPhase::end: slot.active = false; return kEventTouchEnd;
      case TouchPhase::cancel: slot.active = false; return kEventTouchCancel;
    }
  }
  if (phase != TouchPhase::begin) return 0;
  for (TouchSlot& slot : slots) {
    if (slot.active) continue;
    slot = {true, id};
    return kEventTouchBegin;
  }
  return 0;
}

void forgetTouches(TouchSlot (&slots)[kTouchSlotCount]) {
  for (TouchSlot& slot : slots) slot.active = false;
}

}  // namespace vexo
