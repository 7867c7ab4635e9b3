// Reports are files other tools parse: for generated hostile records, a real JSON parser
// must read the JSON report back with the record's values, and the file stem must stay
// a plain file name.
#include "app/report.h"
#include "app/report_date.h"
#include "app/text_fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vexospende {
namespace {

using Json = nlohmann::ordered_json;

// A small seeded generator of records; the same seed gives the same records everywhere,
// because it only uses the engine's raw output.
class RecordGenerator {
 public:
  // Seeds the mt19937 directly. Every draw uses only its raw output, never a library distribution,
  // so the sequence is the same on every platform.
  explicit RecordGenerator(std::uint32_t seed) : engine_(seed) {}

  // below returns the raw output modulo bound, a value in [0, bound), so bound must be nonzero.
  // chance(n) is true about once in n draws.
  std::uint32_t below(std::uint32_t bound) { return engine_() % bound; }
  bool chance(std::uint32_t oneIn) { return below(oneIn) == 0; }

  // Up to `maxPieces` pieces of printable text, quotes, control bytes, blanks, valid
  // multi-byte characters and, when allowed, ill-formed UTF-8.
  std::string text(std::uint32_t maxPieces, bool allowInvalid) {
    // kValid holds well-formed UTF-8 sequences and text that is special in JSON or in file names.
    static const std::vector<std::string_view> kValid = {
        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB9", "\xE4\xB8\xAD", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF",
        "\"", "\\", "/", "\\u0041", " ", "\t", "\r\n", "<>:|?*", ".."};
    // kInvalid holds byte sequences that are not well-formed UTF-8.
    static const std::vector<std::string_view> kInvalid = {
        "\x80", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF5", "\xF4\x90\x80\x80", "\xC3", "\xF0\x9F"};
    std::string out;
    // The piece count is in [0, maxPieces], so empty text also occurs.
    const std::uint32_t pieces = below(maxPieces + 1);
    for (std::uint32_t i = 0; i < pieces; ++i) {
      // A fourth choice, from kInvalid, exists only when invalid text is allowed. Case 0 gives
      // printable ASCII from 0x20 to 0x7E, and case 1 gives a byte below 0x20 or, one time in
      // eight, 0x7F.
      switch (below(allowInvalid ? 4 : 3)) {
        case 0: out.push_back(static_cast<char>(0x20 + below(0x5F))); break;
        case 1: out.push_back(static_cast<char>(chance(8) ? 0x7F : below(0x20))); break;
        case 2: out += kValid[below(static_cast<std::uint32_t>(kValid.size()))]; break;
        default: out += kInvalid[below(static_cast<std::uint32_t>(kInvalid.size()))]; break;
      }
    }
    return out;
  }

  int anyInt() {
    // Half the time anyInt returns one of the extremes. Otherwise it returns the raw 32-bit output
    // cast to int, which may be negative.
    static const int kExtremes[] = {INT_MIN, -1, 0, 1, 16, 127, 128, 16383, INT_MAX};
    if (chance(2)) return kExtremes[below(9)];
    return static_cast<int>(engine_());
  }

  // Controls as capture makes them, from random bytes.
  void captureInto(Donation& record, int perGroup) {
    for (int g = 0; g < kGroupCount; ++g) {
      record.currentGroup = g;
      // A negative perGroup picks a random target in [0, kMaxControlsPerGroup]. The 20000-attempt
      // limit ends the loop when capture does not reach that target.
      const auto target = static_cast<std::size_t>(perGroup < 0 ? below(kMaxControlsPerGroup + 1) : perGroup);
      for (int attempt = 0; attempt < 20000 && record.groups[g].controls.size() < target; ++attempt) {
        // Builds a status byte from 0x80 to 0xFF followed by two data bytes of any value. The
        // length passed varies from 1 to 3, so only the messages decodeMidi accepts are captured.
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(0x80 + below(0x80)),
                                      static_cast<std::uint8_t>(below(256)), static_cast<std::uint8_t>(below(256))};
        MidiMessage message;
        if (decodeMidi(bytes, 1 + static_cast<int>(below(3)), message)) record.capture(message);
      }
    }
  }

  // Controls with any values at all, as a damaged or hand-made record might hold.
  void fillArbitrary(Donation& record) {
    for (CaptureGroup& group : record.groups) {
      // Each group gets 0 to 5 controls. Group and kind are a small index from 0 to 4 half the
      // time, and any int otherwise.
      const std::uint32_t count = below(6);
      for (std::uint32_t i = 0; i < count; ++i) {
        CapturedControl c;
        c.group = chance(2) ? anyInt() : static_cast<int>(below(5));
        c.kind = chance(2) ? anyInt() : static_cast<int>(below(5));
        c.channel = anyInt();
        c.number = anyInt();
        c.min = anyInt();
        c.max = anyInt();
        c.count = anyInt();
        for (std::uint32_t& word : c.seen) word = engine_();
        group.controls.push_back(c);
      }
    }
  }

  // Device text allows up to 120 pieces one time in four, otherwise 20. A quarter of records get
  // no date source. One in eight fills every group to the limit, one in eight gets arbitrary
  // controls, and the rest capture random counts.
  Donation record() {
    Donation record;
    const bool allowInvalid = chance(2);
    record.device = text(chance(4) ? 120 : 20, allowInvalid);
    record.firmware = text(50, allowInvalid);
    record.mode = text(50, allowInvalid);
    record.factoryState = chance(2);
    record.consent = chance(2);
    if (!chance(4)) {
      const std::string date = chance(2) ? text(12, allowInvalid) : "2024-03-09";
      record.dateFn = [date] { return date; };
    }
    switch (below(8)) {
      case 0: captureInto(record, kMaxControlsPerGroup); break;
      case 1: fillArbitrary(record); break;
      default: captureInto(record, -1); break;
    }
    return record;
  }

 private:
  std::mt19937 engine_;
};

// Indices 0 to 3 have names, and any other value, including negatives and 4, maps to Wheels.
std::string_view groupName(int kind) {
  static const char* const kNames[] = {"Knobs", "Faders", "Pads", "Buttons"};
  return kind >= 0 && kind < 4 ? kNames[kind] : "Wheels";
}

// Kinds 0 to 3 have names, and any other value maps to program.
std::string_view kindName(int kind) {
  static const char* const kNames[] = {"cc", "note", "bend", "pressure"};
  return kind >= 0 && kind < 4 ? kNames[kind] : "program";
}

// ordered_json keeps keys in document order, so comparing these lists also checks the order of the
// keys.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

void expectReadsBack(Donation& record) {
  // Freezing the date makes date.date() and toJson see the same text even if the record's source
  // would change between calls.
  const FrozenReportDate date(record);
  const std::string text = record.toJson();
  // Passing no callback and false turns off exceptions, so bad JSON yields a discarded value
  // instead of throwing.
  const Json json = Json::parse(text, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << text;

  const std::vector<std::string> kKeys = {"format", "app", "version", "date", "system", "device", "firmware",
                                          "mode", "factoryState", "consent", "privacyTextVersion", "controls"};
  ASSERT_EQ(keysOf(json), kKeys);
  EXPECT_EQ(json["format"], 1);
  EXPECT_EQ(json["app"], "vexo-controller-spende");
  EXPECT_EQ(json["version"], "1.0.0");
  EXPECT_EQ(json["date"], repairUtf8(date.date()));
  EXPECT_EQ(json["system"], "Windows");
  // The expected text passes through clean with the field's limit (80 for device, 40 for firmware
  // and mode) and then repairUtf8.
  EXPECT_EQ(json["device"], repairUtf8(clean(record.device, 80)));
  EXPECT_EQ(json["firmware"], repairUtf8(clean(record.firmware, 40)));
  EXPECT_EQ(json["mode"], repairUtf8(clean(record.mode, 40)));
  EXPECT_EQ(json["factoryState"], record.factoryState);
  EXPECT_EQ(json["consent"], record.consent);
  EXPECT_EQ(json["privacyTextVersion"], 1);

  const Json& controls = json["controls"];
  ASSERT_TRUE(controls.is_array());
  ASSERT_EQ(controls.size(), static_cast<std::size_t>(record.totalControls()));
  const std::vector<std::string> kControlKeys = {"group", "kind", "channel", "number",
                                                 "min", "max", "count", "relative"};
  // Controls appear group by group in the record's own order, so one running index can walk the
  // parsed array.
  std::size_t i = 0;
  for (const CaptureGroup& group : record.groups) {
    for (const CapturedControl& c : group.controls) {
      const Json& parsed = controls[i++];
      ASSERT_EQ(keysOf(parsed), kControlKeys);
      EXPECT_EQ(parsed["group"], groupName(c.group));
      EXPECT_EQ(parsed["kind"], kindName(c.kind));
      EXPECT_EQ(parsed["channel"], c.channel);
      EXPECT_EQ(parsed["number"], c.number);
      EXPECT_EQ(parsed["min"], c.min);
      EXPECT_EQ(parsed["max"], c.max);
      EXPECT_EQ(parsed["count"], c.count);
      EXPECT_EQ(parsed["relative"], isRelative(c));
    }
  }
}

TEST(ReportJson, GeneratedRecordsReadBack) {
  RecordGenerator generate(20240309);
  for (int n = 0; n < 300; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    Donation record = generate.record();
    expectReadsBack(record);
    // An ASSERT inside expectReadsBack only returns from that helper. Checking HasFatalFailure
    // stops the loop after the first record that fails.
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(ReportJson, FullRecordReadsBack) {
  RecordGenerator generate(7);
  Donation record;
  // The explicit length of 4 keeps the quote, the backslash, the control byte and the byte that is
  // not valid UTF-8.
  record.device = std::string("\"\\\x01\xFF", 4);
  generate.captureInto(record, kMaxControlsPerGroup);
  // Capturing to the limit in every group gives the largest possible report, kGroupCount ×
  // kMaxControlsPerGroup controls.
  ASSERT_EQ(record.totalControls(), kGroupCount * kMaxControlsPerGroup);
  expectReadsBack(record);
}

// With only valid text no repair is expected, so the date must come back exactly as the source
// returns it.
TEST(ReportJson, ValidTextReadsBackUnchanged) {
  RecordGenerator generate(99);
  for (int n = 0; n < 200; ++n) {
    Donation record;
    record.device = generate.text(60, false);
    record.dateFn = [date = generate.text(8, false)] { return date; };
    const Json json = Json::parse(record.toJson(), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << record.toJson();
    EXPECT_EQ(json["device"], clean(record.device, 80));
    EXPECT_EQ(json["date"], record.dateFn());
  }
}

// Accepts printable ASCII, minus the characters that Windows forbids in file names.
bool isPlainFileNameCharacter(char c) {
  return c >= 0x20 && c < 0x7F && std::string_view("<>:\"/\\|?*").find(c) == std::string_view::npos;
}

TEST(FileStem, GeneratedRecordsGiveAPlainFileName) {
  RecordGenerator generate(4711);
  for (int n = 0; n < 300; ++n) {
    Donation record;
    record.device = generate.text(80, true);
    record.dateFn = [date = generate.text(12, true)] { return date; };
    const std::string stem = fileStem(record);
    SCOPED_TRACE(stem);
    // rfind with position 0 can only match at the start, so comparing its result to 0 tests for
    // the prefix.
    ASSERT_EQ(stem.rfind("vexo-controller-spende-", 0), 0u);
    for (const char c : stem) ASSERT_TRUE(isPlainFileNameCharacter(c)) << static_cast<int>(c);
    const std::string slug = deviceSlug(record.device);
    ASSERT_LE(slug.size(), 40u);
    // The prefix vexo-controller-spende- is 23 characters long, so the slug and a dash must follow
    // directly at offset 23.
    ASSERT_EQ(stem.compare(23, slug.size() + 1, slug + "-"), 0);
  }
}

}  // namespace
}  // namespace vexospende
