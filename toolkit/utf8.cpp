// Lenient UTF-8 decoding for text drawing and measuring.
#include "toolkit/utf8.h"

namespace vexo {

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const size_t length = text.size();
  size_t i = 0;
  while (i < length) {
    const uint32_t b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(b);
      i += 1;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      out.push_back(i + 1 < length ? ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)
                                   : (b & 0x1F));
      i += 2;
      continue;
    }
    // Three bytes for 1110xxxx; every other high byte (stray continuations, 0xF8..0xFF
    // included) is read as the lead of four.
    const bool three = (b & 0xF0) == 0xE0;
    uint32_t value = three ? (b & 0x0F) : (b & 0x07);
    const size_t count = three ? 3 : 4;
    for (size_t k = 1; k < count; ++k) {
      if (i + k < length) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(value);
    i += count;
  }
  return out;
}

}  // namespace vexo
