// UTF-8 steps and the cleaning of text that enters a single-line field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexospende::ui {

// Far above any device name, and small enough that measuring the text for the caret stays
// quick whatever lands on the clipboard.
inline constexpr std::size_t kMaxInsertBytes = 1024;
// What a field holds at most, however often text is pasted: fifty times the 80 bytes a
// report keeps of a name, and small enough that a paint or a click never measures much.
inline constexpr std::size_t kMaxFieldBytes = 4096;

// The bytes 10xxxxxx, which continue a character and never start one.
bool isContinuation(unsigned char byte);
// The length of the longest start of `text` within `limit` bytes that does not end inside
// a character.
std::size_t fittingLength(const std::string& text, std::size_t limit);

// The start of the character before `pos` (0 stays 0), and the end of the character at `pos`
// (the length stays the length); `pos` is clamped to the length first.
std::size_t previousBoundary(const std::string& text, std::size_t pos);
std::size_t nextBoundary(const std::string& text, std::size_t pos);

// False for control characters (C0, DEL, C1), surrogate halves and values past U+10FFFF:
// they have no place in a name and no valid UTF-8 form.
bool isTypable(std::uint32_t character);
std::string encodeUtf8(std::uint32_t character);

// Pasted or dropped text made fit for one line: tab, line feed and carriage return become one
// blank each, other control characters are dropped, and at most kMaxInsertBytes are kept, cut
// before a character that would not fit whole.
std::string singleLineText(const std::string& text);

} // namespace vexospende::ui
