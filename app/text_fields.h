// How the free-text fields of the record reach a report or a mail: cleaned of control
// characters and cut to a byte limit, and quoted as JSON strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexospende {

// Every run of blanks and control characters becomes one blank, with none at the start
// or end; a text longer than `maxBytes` is cut there, and a UTF-8 character standing at
// the end of the cut is dropped whole.
std::string clean(std::string_view text, std::size_t maxBytes);

// The text as a JSON string literal, quotes included. Valid UTF-8 passes through
// untouched; an ill-formed sequence becomes U+FFFD, because JSON must be UTF-8.
std::string jsonString(std::string_view text);

// The text with every maximal ill-formed UTF-8 subpart replaced by U+FFFD.
std::string repairUtf8(std::string_view text);

}  // namespace vexospende
