// Cleaning, UTF-8 repair and JSON quoting of the record's free text.
#include "app/text_fields.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vexospende {
namespace {

// A two-byte sequence after 79 letters reaches byte 81, past an 80-byte limit, so the sequence is
// cut. After 78 letters the same sequence ends exactly at byte 80, yet it is still dropped when an
// x follows. Without a following byte it is kept, as in "MultiByteEndFitsItsLimit".
const std::string k79Letters(79, 'a');
const std::string k78Letters(78, 'b');

struct CleanCase {
  const char* name;
  std::string text;
  std::size_t limit;
  std::string expected;
};

// With this, gtest prints a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

// clean() turns each run of blanks and control bytes (tab, CR, LF, VT, FF, 0x01, 0x7F, NUL) into
// one blank and drops leading and trailing runs. Bytes at or above 0x80 are kept. The limit counts
// cleaned bytes and never leaves part of a multi-byte sequence: "ab" followed by a four-byte
// sequence at limit 4 gives "ab". A blank that ends up at the cut stays, so "abc def" at 4 gives
// "abc ".
const CleanCase kCleanCases[] = {
    {"BlanksBetweenNamesCollapse", "  Keys\tMini\n", 80, "Keys Mini"},
    {"Empty", "", 80, ""},
    {"OnlyBlanksAndTabs", " \t \t ", 80, ""},
    {"ControlCharactersAndDelete", std::string("a\x01\x7F" "b\0c", 6), 80, "a b c"},
    {"LongRunBecomesOneBlank", "a \r\n\t\v\f b", 80, "a b"},
    {"HighBytesAreKept", "Caf\xC3\xA9", 80, "Caf\xC3\xA9"},
    {"MultiByteEndFitsItsLimit", "Caf\xC3\xA9", 5, "Caf\xC3\xA9"},
    {"CutInsideACharacter", k79Letters + "\xC3\xA9", 80, k79Letters},
    {"CompleteCharacterAtTheCutIsDropped", k78Letters + "\xC3\xA9" "x", 80, k78Letters},
    {"FourByteCharacterCutAfterTwoBytes", "ab\xF0\x9F\x8E\xB9", 4, "ab"},
    {"CutLeavesATrailingBlank", "abc def", 4, "abc "},
    {"LimitCountsCleanedBytes", "  abc  ", 3, "abc"},
    {"ZeroLimit", "abc", 0, ""},
    {"StrayContinuationBytesAtTheCutGo", "a\x80\x80\x80\x80", 3, "a"},
};

class Clean : public testing::TestWithParam<CleanCase> {};

TEST_P(Clean, Text) {
  const CleanCase& c = GetParam();
  EXPECT_EQ(clean(c.text, c.limit), c.expected);
}

// caseName is the name generator, so each instance is reported by its case name instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Fields, Clean, testing::ValuesIn(kCleanCases),
                         caseName);

struct QuoteCase {
  const char* name;
  std::string text;
  std::string expected;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

const QuoteCase kQuoteCases[] = {
    {"Empty", "", "\"\""},
    {"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"ControlByte", "\x01", "\"\\u0001\""},
    {"LastControlByte", "\x1F", "\"\\u001f\""},
    {"NulByte", std::string("\0", 1), "\"\\u0000\""},
    {"LineFeedIsNotShortened", "\n", "\"\\u000a\""},
    {"DeleteIsCopied", "\x7F", "\"\x7F\""},
    {"SlashIsCopied", "a/b", "\"a/b\""},
    {"Utf8IsCopied", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9\""},
    {"InvalidByteBecomesReplacement", "a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
};

class Quote : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quote, Text) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(jsonString(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Json, Quote, testing::ValuesIn(kQuoteCases),
                         caseName);

// The UTF-8 bytes of the replacement character, joined to neighbouring literals by string-literal
// concatenation.
#define FFFD "\xEF\xBF\xBD"

// repairUtf8 replaces each maximal ill-formed part with one replacement. A truncated sequence such
// as E2 82 gives a single replacement. Overlong forms, surrogates, values beyond the Unicode range
// and a lead F5 have no valid prefix, so each of their bytes gives its own replacement. Valid text
// after a fault is kept.
const QuoteCase kRepairCases[] = {
    {"Ascii", "abc", "abc"},
    {"WellFormedOfEveryLength", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    {"LoneContinuation", "a\x80z", "a" FFFD "z"},
    {"OverlongTwoByte", "\xC0\xAF", FFFD FFFD},
    {"OverlongThreeByte", "\xE0\x80\xAF", FFFD FFFD FFFD},
    {"Surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
    {"BeyondUnicode", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
    {"LeadF5", "\xF5\x80", FFFD FFFD},
    {"TruncatedAtTheEnd", "a\xE2\x82", "a" FFFD},
    {"TruncatedBeforeAscii", "\xF0\x9F\x8E" "b", FFFD "b"},
    {"TruncatedBeforeAnotherLead", "\xE2\x82\xC3\xA9", FFFD "\xC3\xA9"},
};

class Repair : public testing::TestWithParam<QuoteCase> {};

TEST_P(Repair, EachMaximalIllFormedPartBecomesOneReplacement) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(repairUtf8(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Repair, testing::ValuesIn(kRepairCases),
                         caseName);

}  // namespace
}  // namespace vexospende
