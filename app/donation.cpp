// Capture rules of the donation record.
#include "app/donation.h"

#include <algorithm>
#include <cstdint>

namespace vexospende {
namespace {

void markSeen(CapturedControl& control, int value) {
  control.seen[value / 32] |= std::uint32_t{1} << (value % 32);
}

bool wasSeen(const CapturedControl& control, int value) {
  return (control.seen[value / 32] >> (value % 32)) & 1u;
}

}  // namespace

CaptureGroup defaultGroup(int kind) {
  CaptureGroup group;
  group.kind = kind;
  group.expected = kind == Wheels ? 2 : 8;
  return group;
}

void Donation::reset() {
  for (int i = 0; i < kGroupCount; ++i) groups[i] = defaultGroup(i);
  currentGroup = 0;
}

bool groupAccepts(int groupKind, int controlKind) {
  if (controlKind == Cc) return groupKind >= Knobs && groupKind <= Wheels;
  switch (groupKind) {
    case Pads: return controlKind == Note;
    case Buttons: return controlKind == Note || controlKind == Program;
    case Wheels: return controlKind == Bend || controlKind == Pressure;
    default: return false;
  }
}

CaptureResult Donation::capture(const MidiMessage& message) {
  if (currentGroup < 0 || currentGroup >= kGroupCount) return CaptureResult::Rejected;
  CaptureGroup& current = groups[currentGroup];
  if (!groupAccepts(current.kind, message.kind)) return CaptureResult::Rejected;
  const int value = captureValue(message);
  // Only a decoded message is expected here; anything else would not fit the seen bits.
  if (value < 0 || value > 127) return CaptureResult::Rejected;

  // A control belongs to the first group that captured it, so a knob touched again
  // while capturing faders is not counted twice.
  for (int g = 0; g < kGroupCount; ++g) {
    for (CapturedControl& control : groups[g].controls) {
      if (control.kind != message.kind || control.channel != message.channel ||
          control.number != message.number)
        continue;
      if (g != currentGroup) return CaptureResult::Rejected;
      control.min = std::min(control.min, value);
      control.max = std::max(control.max, value);
      ++control.count;
      markSeen(control, value);
      return CaptureResult::Updated;
    }
  }

  if (current.controls.size() >= static_cast<std::size_t>(kMaxControlsPerGroup))
    return CaptureResult::Rejected;
  CapturedControl added;
  added.group = current.kind;
  added.kind = message.kind;
  added.channel = message.channel;
  added.number = message.number;
  added.min = value;
  added.max = value;
  added.count = 1;
  markSeen(added, value);
  current.controls.push_back(added);
  return CaptureResult::Added;
}

int Donation::totalControls() const {
  int total = 0;
  for (const CaptureGroup& group : groups) total += static_cast<int>(group.controls.size());
  return total;
}

bool isRelative(const CapturedControl& control) {
  if (control.kind != Cc || control.count < 3) return false;
  int distinct = 0;
  bool allAtEnds = true;      // every value in 0..3 or 125..127
  bool anyLow = false;        // some value in 0..3
  bool anyHigh = false;       // some value in 125..127
  bool allNearCentre = true;  // every value in 58..70
  for (int value = 0; value < 128; ++value) {
    if (!wasSeen(control, value)) continue;
    ++distinct;
    const bool low = value <= 3;
    const bool high = value >= 125;
    anyLow = anyLow || low;
    anyHigh = anyHigh || high;
    allAtEnds = allAtEnds && (low || high);
    allNearCentre = allNearCentre && value >= 58 && value <= 70;
  }
  // Widened so that a hand-made record with extreme bounds cannot overflow.
  const std::int64_t span = std::int64_t{control.max} - control.min;
  return (allAtEnds && ((anyLow && anyHigh) || distinct == 1)) || (allNearCentre && span <= 6);
}

}  // namespace vexospende
