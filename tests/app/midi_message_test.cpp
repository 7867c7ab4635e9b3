// Decoding of raw short messages into what the record can use.
#include "app/midi_message.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vexospende {
namespace {

struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  bool recorded;
  // These default to 0 so the cases that are not recorded can leave them out.
  int kind = 0, channel = 0, number = 0, value = 0, capture = 0;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Channel is the status's low four bits plus 1. Note on with velocity 0 is not recorded, and 0x80
// masks to 0 as well. The bend value is lsb + 128 * msb, so 0x00, 0x40 gives 8192 and 0x7F, 0x7F
// gives 16383, while its capture is the msb alone. Messages shorter than their status needs are
// not recorded.
const DecodeCase kDecodeCases[] = {
    {"ControlChange", {0xB0, 0x07, 0x64}, true, Cc, 1, 7, 100, 100},
    {"ControlChangeChannel16", {0xBF, 0x7F, 0x00}, true, Cc, 16, 127, 0, 0},
    {"DataBytesMasked", {0xB2, 0xFF, 0xFF}, true, Cc, 3, 127, 127, 127},
    {"NoteOn", {0x99, 0x24, 0x40}, true, Note, 10, 36, 64, 64},
    {"NoteOnVelocityZeroIsNoteOff", {0x90, 0x3C, 0x00}, false},
    {"NoteOnVelocity128MasksToZero", {0x90, 0x3C, 0x80}, false},
    {"NoteOff", {0x80, 0x3C, 0x40}, false},
    {"PolyPressure", {0xA0, 0x3C, 0x40}, false},
    {"BendCentre", {0xE0, 0x00, 0x40}, true, Bend, 1, 0, 8192, 64},
    {"BendTop", {0xE3, 0x7F, 0x7F}, true, Bend, 4, 0, 16383, 127},
    {"BendLowBitsOnly", {0xE0, 0x7F, 0x00}, true, Bend, 1, 0, 127, 0},
    {"ChannelPressure", {0xD1, 0x33}, true, Pressure, 2, 0, 51, 51},
    {"ProgramChange", {0xC5, 0x0A}, true, Program, 6, 10, 0, 0},
    {"ProgramChangeIgnoresThirdByte", {0xC0, 0x05, 0x7F}, true, Program, 1, 5, 0, 0},
    {"SystemExclusive", {0xF0, 0x7E, 0x7F}, false},
    {"Clock", {0xF8}, false},
    {"DataByteFirst", {0x07, 0x40, 0x00}, false},
    {"Empty", {}, false},
    {"OneByteControlChange", {0xB0}, false},
    {"TwoByteControlChange", {0xB0, 0x07}, false},
    {"TwoByteNoteOn", {0x90, 0x3C}, false},
    {"TwoByteBend", {0xE0, 0x00}, false},
    {"OneBytePressure", {0xD0}, false},
    {"OneByteProgram", {0xC0}, false},
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, FollowsTheStatusType) {
  const DecodeCase& c = GetParam();
  MidiMessage message;
  // No case expects kind -1, so it shows whether a rejected message wrote to the output.
  message.kind = -1;
  const bool recorded = decodeMidi(c.bytes.data(), static_cast<int>(c.bytes.size()), message);
  ASSERT_EQ(recorded, c.recorded);
  if (!recorded) {
    EXPECT_EQ(message.kind, -1) << "a message that is not recorded leaves the output alone";
    return;
  }
  EXPECT_EQ(message.kind, c.kind);
  EXPECT_EQ(message.channel, c.channel);
  EXPECT_EQ(message.number, c.number);
  EXPECT_EQ(message.value, c.value);
  EXPECT_EQ(captureValue(message), c.capture);
}

INSTANTIATE_TEST_SUITE_P(Messages, Decode, testing::ValuesIn(kDecodeCases),
                         caseName);

TEST(Decode, CountBoundsTheBytesRead) {
  const std::uint8_t bytes[] = {0xB0, 0x07, 0x64};
  MidiMessage message;
  // A count of zero or less, or a null pointer, is rejected.
  EXPECT_FALSE(decodeMidi(bytes, 0, message));
  EXPECT_FALSE(decodeMidi(bytes, -1, message));
  EXPECT_FALSE(decodeMidi(nullptr, 3, message));
  EXPECT_TRUE(decodeMidi(bytes, 4, message));
  EXPECT_EQ(message.value, 100);
}

}  // namespace
}  // namespace vexospende
