/*
 * Table-driven check that decodeUtf8 decodes leniently. The lead byte alone fixes the sequence
 * length, continuation bytes are taken without checking their top bits, and a cut sequence keeps
 * only the payload bits read so far. Anything from F8 upward is read like a four-byte lead.
 */
#include "toolkit/utf8.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

TEST(DecodeUtf8, DecodesLeniently) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> codePoints;
  };
  // Each expected value is built from the low six bits of every following byte, so 'a' (0x61) adds
  // 0x21.
  const Case cases[] = {
      {"ascii", "Ab1", {'A', 'b', '1'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"euro sign", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"lone lead byte", "\xC3", {0x03}},
      {"cut three-byte sequence", "\xE2\x82", {(0x2u << 6) | 0x02}},
      {"stray continuation reads as four", "\x80" "abc" "d", {(0x0u << 18) | (0x21u << 12) | (0x22u << 6) | 0x23, 'd'}},
      {"byte F8 and above", "\xFF\x80\x80\x80", {0x07u << 18}},
      {"continuation bytes unchecked", "\xC3" "A", {(0x03u << 6) | 0x01}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeUtf8(c.bytes), c.codePoints);
  }
}

}  // namespace
}  // namespace vexo
