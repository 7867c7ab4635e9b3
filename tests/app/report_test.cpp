// Layout of the JSON and readable reports and the report file stem.
#include "app/report.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vexospende {
namespace {

// Builds one captured control and marks only its min and max in the seen bitset, so it has seen at
// most two distinct values, or one when min equals max. Each value sets bit value%32 of word
// value/32; for example, 127 sets bit 31 of word 3.
CapturedControl control(int group, int kind, int channel, int number, int min, int max, int count) {
  CapturedControl c;
  c.group = group;
  c.kind = kind;
  c.channel = channel;
  c.number = number;
  c.min = min;
  c.max = max;
  c.count = count;
  c.seen[min / 32] |= 1u << (min % 32);
  c.seen[max / 32] |= 1u << (max % 32);
  return c;
}

// Each test starts from a Donation whose device and date source are fixed, so its report heads
// match kHeadJson and kHeadText exactly.
class Report : public testing::Test {
 protected:
  Report() {
    record.device = "Keys Mini";
    // The reports ask this function for the date instead of reading a clock, so every run gets the
    // same date line.
    record.dateFn = [] { return std::string("2024-03-09"); };
  }

  // Files the control under the group named by its own group field. Changing that field afterwards
  // does not move it to another group.
  void add(const CapturedControl& c) { record.groups[c.group].controls.push_back(c); }

  Donation record;
};

// The JSON head for a record in which only the fixture's device and date are set: firmware and
// mode are empty, factoryState is true and consent is false. Each test appends the controls array
// and the closing brace.
const char kHeadJson[] =
    "{\n"
    "  \"format\": 1,\n"
    "  \"app\": \"vexo-controller-spende\",\n"
    "  \"version\": \"1.0.0\",\n"
    "  \"date\": \"2024-03-09\",\n"
    "  \"system\": \"Windows\",\n"
    "  \"device\": \"Keys Mini\",\n"
    "  \"firmware\": \"\",\n"
    "  \"mode\": \"\",\n"
    "  \"factoryState\": true,\n"
    "  \"consent\": false,\n"
    "  \"privacyTextVersion\": 1,\n";

// In the readable head, an empty firmware reads as "unknown" and an empty mode reads as "-".
const char kHeadText[] =
    "Vexo Controller Donation (format 1)\n"
    "Device: Keys Mini\n"
    "Firmware: unknown\n"
    "Factory state: yes\n"
    "Mode: -\n"
    "System: Windows\n"
    "Program: 1.0.0\n"
    "Date: 2024-03-09\n"
    "Consent: no (privacy text 1)\n";

TEST_F(Report, EmptyRecord) {
  // With no controls, the JSON holds an empty array on one line, and the text has only its head,
  // with no control lines and no "Possibly relative" line.
  EXPECT_EQ(record.toJson(), std::string(kHeadJson) + "  \"controls\": []\n}\n");
  EXPECT_EQ(record.toText(), kHeadText);
}

TEST_F(Report, OneControl) {
  add(control(Knobs, Cc, 1, 7, 0, 127, 5));
  EXPECT_EQ(record.toJson(), std::string(kHeadJson) +
                                 "  \"controls\": [\n"
                                 "    {\"group\": \"Knobs\", \"kind\": \"cc\", \"channel\": 1, \"number\": 7, "
                                 "\"min\": 0, \"max\": 127, \"count\": 5, \"relative\": true}\n"
                                 "  ]\n"
                                 "}\n");
  // Text control lines read "<group> ch<channel> <kind>: <numbers>". Entries in the relative line
  // read "<number>@ch<channel>".
  EXPECT_EQ(record.toText(), std::string(kHeadText) + "Knobs ch1 cc: 7\nPossibly relative: 7@ch1\n");
}

// Knobs is printed before Buttons although it was added later, so the output follows group order,
// not insertion order. Neither a skipped flag nor an expected count of zero removes a group's
// controls.
TEST_F(Report, ControlsOfSeveralGroupsFormOneList) {
  add(control(Buttons, Program, 16, 3, 0, 0, 1));
  add(control(Knobs, Cc, 1, 20, 10, 90, 3));
  record.groups[Buttons].skipped = true;  // skipped groups are still reported
  record.groups[Knobs].expected = 0;
  EXPECT_EQ(record.toJson(), std::string(kHeadJson) +
                                 "  \"controls\": [\n"
                                 "    {\"group\": \"Knobs\", \"kind\": \"cc\", \"channel\": 1, \"number\": 20, "
                                 "\"min\": 10, \"max\": 90, \"count\": 3, \"relative\": false},\n"
                                 "    {\"group\": \"Buttons\", \"kind\": \"program\", \"channel\": 16, \"number\": 3, "
                                 "\"min\": 0, \"max\": 0, \"count\": 1, \"relative\": false}\n"
                                 "  ]\n"
                                 "}\n");
  EXPECT_EQ(record.toText(), std::string(kHeadText) + "Knobs ch1 cc: 20\nButtons ch16 program: 3\n");
}

// JSON takes both the group and kind names from the control's own fields. The text takes the group
// name from the group holding the control, but the kind name still comes from the control.
TEST_F(Report, NamesComeFromTheControlInJsonAndFromTheGroupInText) {
  // A control whose own group field differs from the group holding it.
  add(control(Knobs, Cc, 1, 1, 5, 5, 1));
  // The expected strings show which names these two values of 9 map to.
  record.groups[Knobs].controls[0].group = 9;
  record.groups[Knobs].controls[0].kind = 9;
  const std::string json = record.toJson();
  EXPECT_NE(json.find("{\"group\": \"Wheels\", \"kind\": \"program\""), std::string::npos) << json;
  EXPECT_NE(record.toText().find("\nKnobs ch1 program: 1\n"), std::string::npos);
}

// Within a group, the text makes one line per channel and kind pair, in the order each pair first
// appears. Numbers join their line in capture order, so 22 joins the ch1 cc line although two
// notes came between. Bend and pressure lines end at the colon with no numbers.
TEST_F(Report, TextGroupsLinesByChannelAndKindInFirstOrder) {
  add(control(Pads, Cc, 1, 20, 1, 1, 1));
  add(control(Pads, Cc, 1, 21, 1, 1, 1));
  add(control(Pads, Note, 10, 36, 1, 1, 1));
  add(control(Pads, Note, 10, 37, 1, 1, 1));
  add(control(Pads, Cc, 1, 22, 1, 1, 1));
  add(control(Wheels, Bend, 1, 0, 0, 127, 9));
  add(control(Wheels, Pressure, 2, 0, 0, 127, 9));
  add(control(Wheels, Cc, 1, 1, 0, 127, 2));
  add(control(Knobs, Cc, 1, 30, 40, 40, 1));
  EXPECT_EQ(record.toText(), std::string(kHeadText) +
                                 "Knobs ch1 cc: 30\n"
                                 "Pads ch1 cc: 20 21 22\n"
                                 "Pads ch10 note: 36 37\n"
                                 "Wheels ch1 bend:\n"
                                 "Wheels ch2 pressure:\n"
                                 "Wheels ch1 cc: 1\n");
}

// The relative list runs in group order, then capture order, so Knobs 10 comes before Faders 11
// although the fader was added first. Knob 12 spans the whole range, yet with only two messages it
// is not listed.
TEST_F(Report, RelativeControlsAreListedInGroupAndCaptureOrder) {
  add(control(Faders, Cc, 2, 11, 1, 127, 3));
  add(control(Knobs, Cc, 1, 10, 63, 65, 4));
  add(control(Knobs, Cc, 1, 12, 0, 127, 2));  // too few messages to tell
  EXPECT_EQ(record.toText(), std::string(kHeadText) +
                                 "Knobs ch1 cc: 10 12\n"
                                 "Faders ch2 cc: 11\n"
                                 "Possibly relative: 10@ch1 11@ch2\n");
}

// Values for four fields, plus the fragment each report must contain. The name only labels the
// test.
struct FieldCase {
  const char* name;
  std::string firmware, mode;
  bool factoryState, consent;
  std::string jsonLines, textLines;
};

// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Fields that are only blanks become empty. The text then shows them as empty, not as "unknown" or
// "-". Outer whitespace is trimmed, an inner tab becomes a space, mode is cut to 40 bytes, and
// quotes and backslashes are escaped only in JSON.
const FieldCase kFieldCases[] = {
    {"EmptyFields", "", "", true, false,
     "  \"firmware\": \"\",\n  \"mode\": \"\",\n  \"factoryState\": true,\n  \"consent\": false,\n",
     "Firmware: unknown\nFactory state: yes\nMode: -\n"},
    {"FieldsOfBlanksAreEmptyButTyped", "   ", "\t", false, true,
     "  \"firmware\": \"\",\n  \"mode\": \"\",\n  \"factoryState\": false,\n  \"consent\": true,\n",
     "Firmware: \nFactory state: no\nMode: \n"},
    {"FieldsAreCleanedAndCut", " 1.2\t(beta) ", std::string(45, 'm'), true, true,
     "  \"firmware\": \"1.2 (beta)\",\n  \"mode\": \"" + std::string(40, 'm') +
         "\",\n  \"factoryState\": true,\n  \"consent\": true,\n",
     "Firmware: 1.2 (beta)\nFactory state: yes\nMode: " + std::string(40, 'm') + "\n"},
    {"QuotesAreEscapedInJsonOnly", "v\"2\"", "a\\b", true, false,
     "  \"firmware\": \"v\\\"2\\\"\",\n  \"mode\": \"a\\\\b\",\n  \"factoryState\": true,\n  \"consent\": false,\n",
     "Firmware: v\"2\"\nFactory state: yes\nMode: a\\b\n"},
};

// Inherits the Report fixture, so device and date keep their fixed values.
class ReportFields : public Report, public testing::WithParamInterface<FieldCase> {};

TEST_P(ReportFields, AppearInBothReports) {
  const FieldCase& c = GetParam();
  record.firmware = c.firmware;
  record.mode = c.mode;
  record.factoryState = c.factoryState;
  record.consent = c.consent;
  EXPECT_NE(record.toJson().find(c.jsonLines), std::string::npos) << record.toJson();
  EXPECT_NE(record.toText().find(c.textLines), std::string::npos) << record.toText();
  // Checked apart from textLines because the consent line sits after the fields those fragments
  // cover.
  EXPECT_NE(record.toText().find(c.consent ? "\nConsent: yes (" : "\nConsent: no ("), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fields, ReportFields, testing::ValuesIn(kFieldCases),
                         caseName);

// After trimming the tab and the space, 79 letters and one two-byte sequence remain, which is 81
// bytes. A cut at 80 bytes would split that sequence, so the whole sequence is dropped and 79
// letters are left.
TEST_F(Report, DeviceIsCleanedAtEightyBytes) {
  record.device = "\t" + std::string(79, 'k') + "\xC3\xA9 ";
  EXPECT_NE(record.toJson().find("  \"device\": \"" + std::string(79, 'k') + "\",\n"), std::string::npos);
  EXPECT_NE(record.toText().find("\nDevice: " + std::string(79, 'k') + "\n"), std::string::npos);
}

// The date is used exactly as returned, escaped only in JSON, and the file stem uses it too.
TEST_F(Report, DateSourceIsUsedAsReturned) {
  record.dateFn = [] { return std::string("day \"one\""); };
  EXPECT_NE(record.toJson().find("  \"date\": \"day \\\"one\\\"\",\n"), std::string::npos);
  EXPECT_NE(record.toText().find("\nDate: day \"one\"\n"), std::string::npos);
  record.dateFn = [] { return std::string("x"); };
  // The stem is "vexo-controller-spende-<slug>-<date>", and the space in the device name becomes
  // an underscore.
  EXPECT_EQ(fileStem(record), "vexo-controller-spende-Keys_Mini-x");
}

struct SlugCase {
  const char* name;
  std::string device;
  std::string slug;
};

void PrintTo(const SlugCase& c, std::ostream* os) { *os << c.name; }

// A run of characters that are not ASCII letters or digits, including any non-ASCII bytes, becomes
// one underscore. A run at the start or end adds nothing. An empty result becomes "device". The
// cut to 40 characters comes after runs are joined, so the slug can end in an underscore.
const SlugCase kSlugCases[] = {
    {"PunctuationRunsBecomeOneUnderscore", "Keys Mini [MK3]", "Keys_Mini_MK3"},
    {"NonAsciiAtTheStartAddsNothing", "\xC3\x84rger 49", "rger_49"},
    {"NonAsciiInsideIsOneUnderscore", "Caf\xC3\xA9 Bar", "Caf_Bar"},
    {"Empty", "", "device"},
    {"OnlyHyphens", "---", "device"},
    {"OnlyNonAscii", "\xE2\x82\xAC", "device"},
    {"SixtyLetters", std::string(60, 'Q'), std::string(40, 'Q')},
    {"CutMayEndInUnderscore", std::string(39, 'a') + " b", std::string(39, 'a') + "_"},
    {"CaseIsKept", "aBc 12", "aBc_12"},
    {"DotsAndSeparatorsAreReplaced", "../..\\C:x", "C_x"},
};

class Slug : public testing::TestWithParam<SlugCase> {};

// Each slug is checked directly and inside a stem built with the fixture's date.
TEST_P(Slug, FromDeviceName) {
  const SlugCase& c = GetParam();
  EXPECT_EQ(deviceSlug(c.device), c.slug);
  Donation record;
  record.device = c.device;
  record.dateFn = [] { return std::string("2024-03-09"); };
  EXPECT_EQ(fileStem(record), "vexo-controller-spende-" + c.slug + "-2024-03-09");
}

INSTANTIATE_TEST_SUITE_P(Stem, Slug, testing::ValuesIn(kSlugCases),
                         caseName);

// Unlike the slug, the date keeps its dots. Each other unsafe byte becomes its own underscore,
// with no joining of runs: here 11 bytes after the C give 11 underscores. No slash or backslash
// remains.
TEST(FileStem, DateCannotLeaveTheDirectoryOrBreakTheName) {
  Donation record;
  record.device = "Pad";
  record.dateFn = [] { return std::string("../..\\C:<>\"|?*\x01\x7F\xC3\xA9.x"); };
  EXPECT_EQ(fileStem(record), "vexo-controller-spende-Pad-.._.._C___________.x");
}

}  // namespace
}  // namespace vexospende
