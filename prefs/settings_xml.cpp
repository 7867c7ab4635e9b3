// Escaping and unescaping of settings attribute values. Reading is lenient because
// the file is written by several products; writing is strict and plain ASCII.
#include "prefs/settings_xml.h"

#include <cstdint>
#include <string_view>

namespace vexo {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a character reference's number the way the other products' readers do:
// blanks and one sign first, digits up to the first other byte, no digits is 0, a
// minus wraps around 2^32 and anything too large is the largest 32-bit value.
std::uint32_t referenceNumber(std::string_view digits) {
    std::size_t i = 0;
    while (i < digits.size() && isBlank(digits[i])) ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
    std::uint64_t value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    const auto number = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - number) : number;
}

// UTF-8 form of any 32-bit number; surrogates and values past U+10FFFF are not
// refused, so a reference always turns into bytes.
void appendUtf8(std::string& out, std::uint32_t v) {
    if (v <= 0x7F) {
        out += static_cast<char>(v);
    } else if (v <= 0x7FF) {
        out += static_cast<char>(0xC0 | (v >> 6));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else if (v <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (v >> 12));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
        out += static_cast<char>(static_cast<std::uint8_t>(0xF0 | (v >> 18)));
        out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    }
}

std::string unescape(std::string_view raw) {
    static constexpr struct {
        std::string_view entity;
        char byte;
    } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};

    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '&') {
            out += raw[i++];
            continue;
        }
        bool named = false;
        for (const auto& n : kNamed) {
            if (raw.substr(i, n.entity.size()) == n.entity) {
                out += n.byte;
                i += n.entity.size();
                named = true;
                break;
            }
        }
        if (named) continue;
        if (i + 2 < raw.size() && raw[i + 1] == '#') {
            const std::size_t semicolon = raw.find(';', i + 2);
            if (semicolon != std::string_view::npos) {
                appendUtf8(out, referenceNumber(raw.substr(i + 2, semicolon - (i + 2))));
                i = semicolon + 1;
                continue;
            }
        }
        out += '&';
        ++i;
    }
    return out;
}

bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

void appendReference(std::string& out, std::uint32_t value) {
    out += "&#";
    out += std::to_string(value);
    out += ';';
}

}  // namespace

std::optional<std::string> xmlAttribute(const std::string& element, const std::string& name) {
    const std::string needle = name + "=\"";
    const std::size_t at = element.find(needle);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + needle.size();
    if (start >= element.size()) return std::nullopt;
    const std::size_t quote = element.find('"', start);
    if (quote == std::string::npos) return std::nullopt;
    return unescape(std::string_view(element).substr(start, quote - start));
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        switch (b0) {
        case '&': out += "&amp;"; ++i; continue;
        case '<': out += "&lt;"; ++i; continue;
        case '>': out += "&gt;"; ++i; continue;
        case '"': out += "&quot;"; ++i; continue;
        default: break;
        }
        if (b0 >= 0x20 && b0 <= 0x7E) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        // Decode one UTF-8 sequence when it is complete; otherwise the byte stands for
        // itself, so nothing is dropped and the file stays ASCII.
        int length = 1;
        std::uint32_t value = b0;
        if (b0 >= 0xC0 && b0 <= 0xDF) {
            length = 2;
            value = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            value = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF7) {
            length = 4;
            value = b0 & 0x07;
        }
        bool complete = length > 1 && i + static_cast<std::size_t>(length) <= size;
        for (int k = 1; complete && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (!isContinuation(b)) complete = false;
            value = (value << 6) | (b & 0x3F);
        }
        if (!complete) {
            length = 1;
            value = b0;
        }
        appendReference(out, value);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace vexo
