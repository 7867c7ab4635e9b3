// Keeping text valid UTF-8 on its way between the system and the view.
#pragma once

#include <cstddef>
#include <string>

namespace vexo {

// Copies the valid UTF-8 sequences and drops every byte that does not begin one; overlong
// forms, surrogates and code points beyond U+10FFFF count as invalid.
std::string sanitizeUtf8(const std::string& text);

// Shortens valid UTF-8 to at most `limit` bytes without splitting a character.
void cutAtCharacter(std::string& text, std::size_t limit);

}  // namespace vexo
