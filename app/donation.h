// The donation record: what the user tells about the device and every control captured
// in the five groups, with the rules that turn one decoded MIDI message into a change.
#pragma once

#include "app/midi_message.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexospende {

// Group kinds; a group's kind always equals its index in the record.
enum GroupKind : int { Knobs = 0, Faders = 1, Pads = 2, Buttons = 3, Wheels = 4 };

inline constexpr int kGroupCount = 5;
inline constexpr int kMaxControlsPerGroup = 64;

struct CapturedControl {
  int group = Knobs;
  int kind = Cc;
  int channel = 1;
  int number = 0;
  int min = 0;
  int max = 0;
  int count = 0;
  // One bit per capture value 0 to 127: value v is bit v % 32 of word v / 32.
  std::array<std::uint32_t, 4> seen{};
};

struct CaptureGroup {
  int kind = Knobs;
  int expected = 8;
  bool skipped = false;
  std::vector<CapturedControl> controls;
};

// A group as it is before anything is captured.
CaptureGroup defaultGroup(int kind);

enum class CaptureResult { Rejected, Updated, Added };

struct Donation {
  std::string device;    // as typed, uncleaned
  std::string firmware;  // as typed, uncleaned
  std::string mode;      // as typed, uncleaned
  bool factoryState = true;
  bool consent = false;
  // When set, its result is the report date; otherwise today's UTC date is used.
  std::function<std::string()> dateFn;
  std::array<CaptureGroup, kGroupCount> groups = {defaultGroup(Knobs), defaultGroup(Faders),
                                                  defaultGroup(Pads), defaultGroup(Buttons),
                                                  defaultGroup(Wheels)};
  int currentGroup = 0;  // 5 once every group is passed

  // Empties every group and starts again at the first; the typed texts, the two
  // answers and the date source stay.
  void reset();

  // Applies a decoded message to the group at `currentGroup`.
  CaptureResult capture(const MidiMessage& message);

  int totalControls() const;

  // The JSON report (format 1) and the readable report; built in report.cpp.
  std::string toJson() const;
  std::string toText() const;
};

// Whether a group of `groupKind` records messages of `controlKind`.
bool groupAccepts(int groupKind, int controlKind);

// Whether a control behaves like an endless encoder: a cc that only ever sent values
// at both ends of the range (or one value there), or that hovers around the centre.
bool isRelative(const CapturedControl& control);

}  // namespace vexospende
