// MIDI bytes into the donation record, then both reports: the record keeps its limits and
// the JSON report stays valid JSON in valid UTF-8 whatever the typed texts and messages.
#include "app/donation.h"
#include "app/midi_message.h"
#include "app/report.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexospende;
  FuzzedDataProvider in(data, size);
  Donation record;
  record.device = in.ConsumeRandomLengthString(300);
  record.firmware = in.ConsumeRandomLengthString(100);
  record.mode = in.ConsumeRandomLengthString(100);
  record.factoryState = in.ConsumeBool();
  record.consent = in.ConsumeBool();
  const std::string date = in.ConsumeRandomLengthString(24);
  record.dateFn = [date] { return date; };
  for (CaptureGroup& group : record.groups) {
    group.expected = in.ConsumeIntegralInRange(0, 999);
  }

  // 0xFF (a system reset, which no group records) passes on to the next group, or skips it.
  while (in.remaining_bytes() > 0) {
    uint8_t bytes[3] = {in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>()};
    if (bytes[0] == 0xFF) {
      if (record.currentGroup < kGroupCount) {
        record.groups[record.currentGroup].skipped = (bytes[1] & 1) != 0;
        ++record.currentGroup;
      }
      continue;
    }
    MidiMessage message;
    if (decodeMidi(bytes, 1 + bytes[1] % 3, message) && record.currentGroup < kGroupCount) {
      record.capture(message);
    }
  }

  int total = 0;
  for (const CaptureGroup& group : record.groups) {
    FUZZ_CHECK(group.controls.size() <= static_cast<size_t>(kMaxControlsPerGroup));
    for (const CapturedControl& control : group.controls) {
      FUZZ_CHECK(groupAccepts(group.kind, control.kind));
      FUZZ_CHECK(control.min <= control.max && control.min >= 0 && control.max <= 127);
      FUZZ_CHECK(control.channel >= 1 && control.channel <= 16);
    }
    total += static_cast<int>(group.controls.size());
  }
  FUZZ_CHECK(record.totalControls() == total);

  const std::string json = record.toJson();
  FUZZ_CHECK(fuzz::isValidUtf8(json));
  FUZZ_CHECK(nlohmann::json::accept(json));
  // The readable report copies the typed bytes; typed UTF-8 stays whole through the cuts.
  const std::string text = record.toText();
  if (fuzz::isValidUtf8(record.device) && fuzz::isValidUtf8(record.firmware) && fuzz::isValidUtf8(record.mode) &&
      fuzz::isValidUtf8(date)) {
    FUZZ_CHECK(fuzz::isValidUtf8(text));
  }
  const std::string stem = fileStem(record);
  FUZZ_CHECK(stem.find_first_of("/\\:*?\"<>|") == std::string::npos);
  return 0;
}
