// UTF-8 to code points, forgiving: malformed input never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

// Continuation bytes are not checked and nothing is replaced: a lead byte without its
// continuation keeps its own payload bits, missing bytes add nothing.
std::vector<uint32_t> decodeUtf8(const std::string& text);

// The code point that starts at byte `at`, read as decodeUtf8 reads it; `at` moves past the
// bytes it takes, which is past the end when the text ends inside them.
uint32_t decodeUtf8Step(std::string_view text, size_t& at);

}  // namespace vexo
