// The attribute escaping of the shared settings file: writing leaves printable ASCII
// only; reading also takes raw UTF-8 over unchanged.
#pragma once

#include <optional>
#include <string>

namespace vexo {

// The unescaped value of the first double-quoted `name="..."` in the element text;
// nothing when the attribute is absent or has no closing quote.
std::optional<std::string> xmlAttribute(const std::string& element, const std::string& name);

// The text escaped for a double-quoted attribute: the four XML specials as named
// entities, everything outside 0x20..0x7E as a decimal character reference.
std::string xmlEscape(const std::string& text);

}  // namespace vexo
