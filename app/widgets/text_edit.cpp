// Boundaries are found by skipping continuation bytes (10xxxxxx), which keeps the caret whole
// in valid UTF-8 and still moves one byte at a time through broken sequences.
#include "app/widgets/text_edit.h"

#include <algorithm>

namespace vexospende::ui {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// When the text is too long, text[limit] is the first byte left out; stepping back over
// continuation bytes moves the cut before its character. With limit 3, "ab" followed by é (C3 A9)
// gives 2.
std::size_t fittingLength(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t cut = limit;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut]))) {
        --cut;
    }
    return cut;
}

// Steps back one byte, then over continuation bytes; a text starting with stray continuation bytes
// still stops at 0.
std::size_t previousBoundary(const std::string& text, std::size_t pos) {
    pos = std::min(pos, text.size());
    if (pos == 0) {
        return 0;
    }
    --pos;
    while (pos > 0 && isContinuation(static_cast<unsigned char>(text[pos]))) {
        --pos;
    }
    return pos;
}

// Steps forward one byte, then over the continuation bytes that follow it.
std::size_t nextBoundary(const std::string& text, std::size_t pos) {
    pos = std::min(pos, text.size());
    if (pos == text.size()) {
        return pos;
    }
    ++pos;
    while (pos < text.size() && isContinuation(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return pos;
}

bool isTypable(std::uint32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

// The byte count follows the value's range; U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
std::string encodeUtf8(std::uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string singleLineText(const std::string& text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxInsertBytes + 4));
    // The loop may run one byte past the limit, up to 1025 bytes, so the trim below can see
    // whether the last kept character was cut: 1024 bytes ending in C3, plus A9, trim to 1023 and
    // drop é whole.
    for (std::size_t i = 0; i < text.size() && out.size() <= kMaxInsertBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' || byte == '\n' || byte == '\r') {
            out += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            continue;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ++i; // U+0080 to U+009F
        } else {
            out += static_cast<char>(byte);
        }
    }
    out.resize(fittingLength(out, kMaxInsertBytes));
    return out;
}

} // namespace vexospende::ui
