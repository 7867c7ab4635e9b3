// Cleaning, UTF-8 repair and JSON quoting of free text.
#include "app/text_fields.h"

#include <cstdint>
#include <cstdio>

namespace vexospende {
namespace {

bool isBlankOrControl(unsigned char byte) { return byte <= 0x20 || byte == 0x7F; }
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool isLead(unsigned char byte) { return (byte & 0xC0) == 0xC0; }

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is
// ill-formed; `consumed` is set to the length of its maximal ill-formed subpart.
std::size_t wellFormedLength(std::string_view text, std::size_t& consumed) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  consumed = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;  // overlong
    if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;  // overlong
    if (lead == 0xF4) secondHigh = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return 0;
    const unsigned char next = byte(i);
    const unsigned char low = i == 1 ? secondLow : 0x80;
    const unsigned char high = i == 1 ? secondHigh : 0xBF;
    if (next < low || next > high) return 0;
    consumed = i + 1;
  }
  return length;
}

}  // namespace

std::string clean(std::string_view text, std::size_t maxBytes) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (!isBlankOrControl(static_cast<unsigned char>(c))) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() <= maxBytes) return out;

  out.resize(maxBytes);
  // Even a character that the cut left complete is dropped, so that a cut never has
  // to decide whether the character it ends on is whole.
  while (!out.empty() && isContinuation(static_cast<unsigned char>(out.back()))) out.pop_back();
  if (!out.empty() && isLead(static_cast<unsigned char>(out.back()))) out.pop_back();
  return out;
}

std::string repairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t consumed = 0;
    const std::size_t length = wellFormedLength(text, consumed);
    if (length > 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      out.append(kReplacement);
      text.remove_prefix(consumed);
    }
  }
  return out;
}

std::string jsonString(std::string_view text) {
  const std::string valid = repairUtf8(text);
  std::string out;
  out.reserve(valid.size() + 2);
  out.push_back('"');
  for (const char c : valid) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace vexospende
