// UTF-8 to code points, forgiving: malformed input never fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexo {

// Continuation bytes are not checked and nothing is replaced: a lead byte without its
// continuation keeps its own payload bits, missing bytes add nothing.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace vexo
