// The attributes of the shared settings file: finding them in an element, and their
// escaping. Writing leaves printable ASCII; reading also takes raw bytes over unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

// Where an attribute's raw value lies in the element text: between its quotes.
struct AttributeSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The first double-quoted attribute of that name. Attributes are walked from the start of
// the element, so a name only matches where an attribute begins: not at the end of a
// longer name (filename=), nor inside another attribute's value (name="interval=").
// Nothing when the attribute is absent or its value has no closing quote.
std::optional<AttributeSpan> xmlAttributeSpan(std::string_view element, std::string_view name);

// A raw attribute value as readers take it: the four named entities and decimal
// character references replaced, every other byte (a stray '&' too) kept. Linear in the
// length of the value, whatever it holds.
std::string xmlUnescape(std::string_view raw);

// Whether a raw attribute value reads as `expected`: xmlUnescape(raw) == expected, without
// unescaping a value that holds no '&'.
bool xmlReadsAs(std::string_view raw, std::string_view expected);

// The unescaped value of that attribute.
std::optional<std::string> xmlAttribute(std::string_view element, std::string_view name);

// The text escaped for a double-quoted attribute: the four XML specials as named
// entities, everything outside 0x20..0x7E as a decimal character reference.
std::string xmlEscape(const std::string& text);

// xmlEscape, except that a byte no character reference can bring back (a stray byte
// from 0x80 up, the lead of an overlong form) stays raw, as readers take raw bytes over:
// reading it back gives the text for every text. For well-formed UTF-8 and ASCII
// the result is the same as xmlEscape's. A rewrite uses it so that no entry of another
// product changes its value.
std::string xmlEscapeExact(const std::string& text);

}  // namespace vexo
