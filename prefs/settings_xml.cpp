// Escaping and unescaping of settings attribute values. Reading is lenient because
// the file is written by several products; writing is plain ASCII wherever a reference
// can say the same.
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

bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

void appendReference(std::string& out, std::uint32_t value) {
    out += "&#";
    out += std::to_string(value);
    out += ';';
}

// One UTF-8 sequence decoded when it is complete; otherwise the byte stands for itself.
struct Sequence {
    std::size_t length;
    std::uint32_t value;
};

Sequence sequenceAt(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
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
    if (length == 1 || i + length > text.size()) return {1, b0};
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(b)) return {1, b0};
        value = (value << 6) | (b & 0x3F);
    }
    return {length, value};
}

// Nothing is dropped and every character reference is complete. With `exact`, bytes
// whose reference would read back as other bytes are kept raw instead.
std::string escape(const std::string& text, bool exact) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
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
        const Sequence sequence = sequenceAt(text, i);
        if (exact && b0 >= 0x80) {
            std::string readBack;
            appendUtf8(readBack, sequence.value);
            if (std::string_view(text).substr(i, sequence.length) != readBack) {
                out += static_cast<char>(b0);
                ++i;
                continue;
            }
        }
        appendReference(out, sequence.value);
        i += sequence.length;
    }
    return out;
}

}  // namespace

std::optional<AttributeSpan> xmlAttributeSpan(std::string_view element, std::string_view name) {
    const std::size_t size = element.size();
    const auto endsToken = [](char c) { return isBlank(c) || c == '=' || c == '>' || c == '"' || c == '\''; };
    std::size_t i = 0;
    if (i < size && element[i] == '<') {
        while (i < size && !endsToken(element[i]) && element[i] != '/') ++i;
    }
    // Every pass consumes at least one byte, so any text ends the walk.
    while (i < size) {
        if (isBlank(element[i])) {
            ++i;
            continue;
        }
        if (element[i] == '"' || element[i] == '\'') {  // a stray quoted run: skipped whole
            const std::size_t close = element.find(element[i], i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            i = close + 1;
            continue;
        }
        const std::size_t nameStart = i;
        while (i < size && !endsToken(element[i])) ++i;
        const std::string_view attribute = element.substr(nameStart, i - nameStart);
        if (i >= size || element[i] != '=') {
            if (i == nameStart) ++i;  // a lone '>'
            continue;
        }
        ++i;
        if (i < size && (element[i] == '"' || element[i] == '\'')) {
            const char quote = element[i];
            const std::size_t close = element.find(quote, i + 1);
            // An open value runs to the end of the element: nothing after it is an attribute.
            if (close == std::string_view::npos) return std::nullopt;
            if (quote == '"' && attribute == name) return AttributeSpan{i + 1, close - (i + 1)};
            i = close + 1;
            continue;
        }
        while (i < size && !isBlank(element[i]) && element[i] != '>') ++i;  // unquoted: not ours to read
    }
    return std::nullopt;
}

std::string xmlUnescape(std::string_view raw) {
    static constexpr struct {
        std::string_view entity;
        char byte;
    } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};

    std::string out;
    out.reserve(raw.size());
    // Where the next ';' lies, found once for a whole run of references: looking again at
    // every "&#" would cost the square of the value's length when none follows.
    std::size_t semicolon = 0;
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
            if (semicolon != std::string_view::npos && semicolon < i + 2) semicolon = raw.find(';', i + 2);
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

bool xmlReadsAs(std::string_view raw, std::string_view expected) {
    return raw.find('&') == std::string_view::npos ? raw == expected : xmlUnescape(raw) == expected;
}

std::optional<std::string> xmlAttribute(std::string_view element, std::string_view name) {
    const auto span = xmlAttributeSpan(element, name);
    if (!span) return std::nullopt;
    return xmlUnescape(element.substr(span->offset, span->length));
}

std::string xmlEscape(const std::string& text) { return escape(text, false); }

std::string xmlEscapeExact(const std::string& text) { return escape(text, true); }

}  // namespace vexo
