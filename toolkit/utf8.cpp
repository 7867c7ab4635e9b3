// Lenient UTF-8 decoding for text drawing and measuring.
#include "toolkit/utf8.h"

namespace vexo {

uint32_t decodeUtf8Step(std::string_view text, size_t& at) {
  const size_t length = text.size();
  const size_t i = at;
  const uint32_t b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    at += 1;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    at += 2;
    return i + 1 < length ? ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F) : (b & 0x1F);
  }
  // Three bytes for 1110xxxx; every other high byte (stray continuations, 0xF8..0xFF
  // included) is read as the lead of four.
  const bool three = (b & 0xF0) == 0xE0;
  uint32_t value = three ? (b & 0x0F) : (b & 0x07);
  const size_t count = three ? 3 : 4;
  for (size_t k = 1; k < count; ++k) {
    if (i + k < length) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  at += count;
  return value;
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) out.push_back(decodeUtf8Step(text, i));
  return out;
}

}  // namespace vexo
