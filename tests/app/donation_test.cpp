// Capture rules of the donation record: which group takes which message, updating and
// adding controls, ownership across groups, the per-group limit and the endless rule.
#include "app/donation.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vexospende {
namespace {

// Each test starts from a default Donation, whose current group is Knobs, and sends raw status and
// data bytes through decodeMidi before capture.
class Capture : public testing::Test {
 protected:
  // Decodes and captures one message into the current group.
  CaptureResult send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0) {
    // The buffer always has three bytes. Program change (0xC0) and channel pressure (0xD0) carry
    // one data byte, so only two are decoded and the third is ignored.
    const std::uint8_t bytes[] = {status, data1, data2};
    MidiMessage message;
    const int count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    // A failed decode is recorded as a test failure, but the message is still passed to capture.
    if (!decodeMidi(bytes, count, message)) ADD_FAILURE() << "not decodable";
    return record.capture(message);
  }

  const CaptureGroup& group(int index) const { return record.groups[index]; }

  Donation record;
};

// Each distinct value sets one bit in seen, so the bits set count the distinct values.
int seenCount(const CapturedControl& control) {
  int bits = 0;
  for (const std::uint32_t word : control.seen) bits += std::popcount(word);
  return bits;
}

// Values map to 32-bit words: 90 is word 2, bit 26.
bool seen(const CapturedControl& control, int value) {
  return (control.seen[value / 32] >> (value % 32)) & 1u;
}

// Groups and kinds from -1 to 5 reach one past each end, where groupAccepts must refuse.
TEST(GroupAccepts, Table) {
  // Rows: group kinds 0 to 4; columns: cc, note, bend, pressure, program.
  const bool table[5][5] = {
      {true, false, false, false, false},  // Knobs
      {true, false, false, false, false},  // Faders
      {true, true, false, false, false},   // Pads
      {true, true, false, false, true},    // Buttons
      {true, false, true, true, false},    // Wheels
  };
  for (int group = -1; group <= 5; ++group) {
    for (int kind = -1; kind <= 5; ++kind) {
      SCOPED_TRACE("group " + std::to_string(group) + " kind " + std::to_string(kind));
      const bool inTable = group >= 0 && group < 5 && kind >= 0 && kind < 5;
      EXPECT_EQ(groupAccepts(group, kind), inTable && table[group][kind]);
    }
  }
}

// A new record holds one group per kind in kind order, with group 0 current, factory state set, no
// consent and no date function.
TEST(Donation, StartsWithDefaults) {
  const Donation record;
  const int expected[] = {8, 8, 8, 8, 2};
  for (int i = 0; i < kGroupCount; ++i) {
    EXPECT_EQ(record.groups[i].kind, i);
    EXPECT_EQ(record.groups[i].expected, expected[i]);
    EXPECT_FALSE(record.groups[i].skipped);
    EXPECT_TRUE(record.groups[i].controls.empty());
  }
  EXPECT_EQ(record.currentGroup, 0);
  EXPECT_TRUE(record.factoryState);
  EXPECT_FALSE(record.consent);
  EXPECT_FALSE(record.dateFn);
  EXPECT_EQ(record.totalControls(), 0);
}

TEST_F(Capture, NewControlIsAddedWithItsFirstValue) {
  record.currentGroup = Buttons;
  // 0xC5 is program change on channel index 5, reported as channel 6. Program 0x0A becomes the
  // number, and the recorded value is 0, so min, max and the one seen bit are all 0.
  ASSERT_EQ(send(0xC5, 0x0A), CaptureResult::Added);
  const CapturedControl& control = group(Buttons).controls.back();
  EXPECT_EQ(control.group, Buttons);
  EXPECT_EQ(control.kind, Program);
  EXPECT_EQ(control.channel, 6);
  EXPECT_EQ(control.number, 10);
  EXPECT_EQ(control.min, 0);
  EXPECT_EQ(control.max, 0);
  EXPECT_EQ(control.count, 1);
  EXPECT_EQ(seenCount(control), 1);
  EXPECT_TRUE(seen(control, 0));
}

// The range follows the extremes, 10 to 90, while 50 adds a third seen value.
TEST_F(Capture, RepeatsUpdateRangeCountAndSeenValues) {
  EXPECT_EQ(send(0xB0, 7, 10), CaptureResult::Added);
  EXPECT_EQ(send(0xB0, 7, 90), CaptureResult::Updated);
  EXPECT_EQ(send(0xB0, 7, 50), CaptureResult::Updated);
  ASSERT_EQ(group(Knobs).controls.size(), 1u);
  const CapturedControl& control = group(Knobs).controls[0];
  EXPECT_EQ(control.min, 10);
  EXPECT_EQ(control.max, 90);
  EXPECT_EQ(control.count, 3);
  EXPECT_EQ(seenCount(control), 3);
  for (const int v : {10, 50, 90}) EXPECT_TRUE(seen(control, v)) << v;
}

// Bend's second data byte is the recorded value: 0x40 gives 64 and 0x7F gives 127. Its number is
// 0.
TEST_F(Capture, BendRecordsItsUpperSevenBits) {
  record.currentGroup = Wheels;
  EXPECT_EQ(send(0xE0, 0x00, 0x40), CaptureResult::Added);
  EXPECT_EQ(send(0xE0, 0x7F, 0x7F), CaptureResult::Updated);
  const CapturedControl& control = group(Wheels).controls[0];
  EXPECT_EQ(control.number, 0);
  EXPECT_EQ(control.min, 64);
  EXPECT_EQ(control.max, 127);
}

TEST_F(Capture, GroupTakesOnlyItsKinds) {
  // Knobs is current and accepts no notes, so nothing is added.
  EXPECT_EQ(send(0x90, 36, 100), CaptureResult::Rejected);
  EXPECT_EQ(record.totalControls(), 0);
  record.currentGroup = Pads;
  EXPECT_EQ(send(0x90, 36, 100), CaptureResult::Added);
  EXPECT_EQ(group(Pads).controls.size(), 1u);
}

// Once Knobs holds cc 7 on channel 1, Faders may not update it, so the knob keeps its first value
// and count.
TEST_F(Capture, ControlBelongsToTheFirstGroupThatCapturedIt) {
  ASSERT_EQ(send(0xB0, 7, 10), CaptureResult::Added);
  record.currentGroup = Faders;
  EXPECT_EQ(send(0xB0, 7, 90), CaptureResult::Rejected);
  const CapturedControl& knob = group(Knobs).controls[0];
  EXPECT_EQ(knob.max, 10);
  EXPECT_EQ(knob.count, 1);
  EXPECT_TRUE(group(Faders).controls.empty());

  EXPECT_EQ(send(0xB1, 7, 90), CaptureResult::Added) << "another channel is another control";
  EXPECT_EQ(group(Faders).controls[0].channel, 2);

  // Ownership holds across any distance, also for a later group.
  record.currentGroup = Wheels;
  EXPECT_EQ(send(0xB1, 7, 1), CaptureResult::Rejected);
  EXPECT_EQ(record.totalControls(), 2);
}

TEST_F(Capture, SameNumberOfAnotherKindIsAnotherControl) {
  record.currentGroup = Buttons;
  EXPECT_EQ(send(0xB0, 5, 1), CaptureResult::Added);
  EXPECT_EQ(send(0x90, 5, 1), CaptureResult::Added);
  EXPECT_EQ(send(0xC0, 5), CaptureResult::Added);
  EXPECT_EQ(group(Buttons).controls.size(), 3u);
}

// Sixty-four new controls fill Pads, and a 65th of any kind is refused. Updates of the existing 64
// still go through.
TEST_F(Capture, GroupHoldsAtMost64Controls) {
  record.currentGroup = Pads;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(send(0x90, static_cast<std::uint8_t>(i), 1), CaptureResult::Added) << i;
  EXPECT_EQ(send(0x90, 64, 1), CaptureResult::Rejected);
  EXPECT_EQ(send(0xB0, 64, 1), CaptureResult::Rejected);
  EXPECT_EQ(group(Pads).controls.size(), 64u);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(send(0x90, static_cast<std::uint8_t>(i), 100), CaptureResult::Updated) << i;
  EXPECT_EQ(group(Pads).controls[63].max, 100);

  // The limit is per group.
  record.currentGroup = Buttons;
  // Buttons is still empty, so the same note 64 is new there.
  EXPECT_EQ(send(0x90, 64, 1), CaptureResult::Added);
}

// -1 and 5 lie outside the five groups.
TEST_F(Capture, NoCurrentGroupCapturesNothing) {
  for (const int current : {-1, 5}) {
    record.currentGroup = current;
    EXPECT_EQ(send(0xB0, 1, 1), CaptureResult::Rejected);
  }
  EXPECT_EQ(record.totalControls(), 0);
}

// A hand-built message skips decoding, so capture itself must refuse values outside 0 to 127,
// which the seen bits cannot hold.
TEST_F(Capture, ValueOutsideTheSeenBitsIsRejected) {
  MidiMessage message;
  message.kind = Cc;
  message.value = 128;
  EXPECT_EQ(record.capture(message), CaptureResult::Rejected);
  message.value = -1;
  EXPECT_EQ(record.capture(message), CaptureResult::Rejected);
  EXPECT_EQ(record.totalControls(), 0);
}

// Before reset, the record gets device answers, consent, controls in two groups, a skipped flag, a
// changed expected count and an out-of-range current group. Reset must clear only the capture
// state.
TEST_F(Capture, ResetEmptiesGroupsAndKeepsTheAnswers) {
  record.device = "Keys";
  record.firmware = "1.2";
  record.mode = "User";
  record.factoryState = false;
  record.consent = true;
  record.dateFn = [] { return std::string("2024-01-01"); };
  send(0xB0, 1, 1);
  record.currentGroup = Wheels;
  send(0xE0, 0, 64);
  record.groups[Faders].skipped = true;
  record.groups[Pads].expected = 30;
  record.currentGroup = 5;

  record.reset();
  const Donation fresh;
  for (int i = 0; i < kGroupCount; ++i) {
    EXPECT_EQ(record.groups[i].kind, i);
    EXPECT_EQ(record.groups[i].expected, fresh.groups[i].expected);
    EXPECT_FALSE(record.groups[i].skipped);
    EXPECT_TRUE(record.groups[i].controls.empty());
  }
  EXPECT_EQ(record.currentGroup, 0);
  EXPECT_EQ(record.device, "Keys");
  EXPECT_EQ(record.firmware, "1.2");
  EXPECT_EQ(record.mode, "User");
  EXPECT_FALSE(record.factoryState);
  EXPECT_TRUE(record.consent);
  ASSERT_TRUE(record.dateFn);
  EXPECT_EQ(record.dateFn(), "2024-01-01");
}

// Three controls across Knobs and Wheels are counted even though Knobs is marked skipped.
TEST_F(Capture, TotalCountsSkippedGroupsToo) {
  send(0xB0, 1, 1);
  send(0xB0, 2, 1);
  record.groups[Knobs].skipped = true;
  record.currentGroup = Wheels;
  send(0xD0, 3);
  EXPECT_EQ(record.totalControls(), 3);
}

// values are sent in order as the value of one control.
struct RelativeCase {
  const char* name;
  std::uint8_t status;
  std::initializer_list<int> values;
  bool relative;
};

void PrintTo(const RelativeCase& c, std::ostream* os) { *os << c.name; }

// Each relative case has at least three values; a count of two never suffices. Values lying only
// at the ends (0 to 3 and 125 to 127) count when both ends appear or one end value repeats. Values
// spread by up to six around 64 also count. Several different values at one end, a spread of ten,
// values from 57, or a sweep through the middle do not. Notes, bend and pressure never count.
const RelativeCase kRelativeCases[] = {
    {"OneValueAtTheLowEndThreeTimes", 0xB0, {1, 1, 1}, true},
    {"OneValueAtTheHighEndThreeTimes", 0xB0, {127, 127, 127}, true},
    {"BothEnds", 0xB0, {1, 127, 1}, true},
    {"ZeroAnd127", 0xB0, {0, 127, 0}, true},
    {"EdgesOfTheEndRanges", 0xB0, {3, 125, 3}, true},
    {"LowEndOnlyTwoValues", 0xB0, {0, 1, 2}, false},
    {"HighEndOnlyTwoValues", 0xB0, {126, 127, 126}, false},
    {"JustInsideTheEnds", 0xB0, {4, 124, 4}, false},
    {"AroundTheCentre", 0xB0, {63, 64, 65}, true},
    {"CentreRangeSpanSix", 0xB0, {58, 64, 58}, true},
    {"CentreRangeSpanTen", 0xB0, {60, 70, 60}, false},
    {"LeavesTheCentreRange", 0xB0, {57, 60, 61}, false},
    {"CountOfTwo", 0xB0, {1, 127}, false},
    {"NoteIsNeverRelative", 0x90, {1, 1, 1}, false},
    {"BendIsNeverRelative", 0xE0, {64, 64, 64}, false},
    {"PressureIsNeverRelative", 0xD0, {1, 1, 1}, false},
    {"AbsoluteKnobSweep", 0xB0, {0, 64, 127}, false},
};

class Relative : public Capture, public testing::WithParamInterface<RelativeCase> {};

TEST_P(Relative, Rule) {
  const RelativeCase& c = GetParam();
  record.currentGroup = Wheels;
  // Wheels takes cc, bend and pressure, so notes go to Pads instead.
  if ((c.status & 0xF0) == 0x90) record.currentGroup = Pads;
  for (const int v : c.values) {
    const auto value = static_cast<std::uint8_t>(v);
    if ((c.status & 0xF0) == 0xE0) {
      send(c.status, 0, value);  // the upper seven bits are the recorded value
    } else if ((c.status & 0xF0) == 0xD0) {
      send(c.status, value);
    } else {
      // cc number 9 stays fixed so every value lands on the same control.
      send(c.status, 9, value);
    }
  }
  const CaptureGroup& captured = group(record.currentGroup);
  ASSERT_EQ(captured.controls.size(), 1u);
  EXPECT_EQ(isRelative(captured.controls[0]), c.relative);
}

INSTANTIATE_TEST_SUITE_P(Controls, Relative, testing::ValuesIn(kRelativeCases),
                         caseName);

// min and max at the int extremes would overflow if their difference were taken in int. With only
// value 64 seen, the control must still not count as relative.
TEST(Relative, ExtremeBoundsOfAHandMadeControlDoNotOverflow) {
  CapturedControl control;
  control.kind = Cc;
  control.count = 3;
  control.min = -2147483647 - 1;
  control.max = 2147483647;
  control.seen[2] = 1u;  // value 64 only
  EXPECT_FALSE(isRelative(control));
}

}  // namespace
}  // namespace vexospende
