// Dropped files arrive as a "text/uri-list"; the view wants local paths.
#pragma once

#include <string>
#include <vector>

namespace vexo {

// The local paths of the list's file: URLs (host empty or "localhost"), percent-decoded,
// in the order of the lines. Comments, other schemes, other hosts, broken escapes and
// paths holding a zero byte are skipped.
std::vector<std::string> parseUriList(const std::string& text);

}  // namespace vexo
