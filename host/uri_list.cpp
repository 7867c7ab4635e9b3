// Parsing of URI lists into local paths.
#include "host/uri_list.h"

#include <optional>
#include <string_view>

namespace vexo {

namespace {

// Lowers ASCII letters only; every other byte is left as it is.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lower` must already be lowercase, because only `text` is lowered.
bool equalsLowered(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lowered(text[i]) != lower[i]) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Null when an escape is broken: the whole line is then unusable.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Needs two characters after the '%': a trailing "%4" fails, while "%41" at the end passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%41" gives 'A'. Decoded bytes are not checked further here, apart from the zero test in
    // pathOfLine.
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

std::optional<std::string> pathOfLine(std::string_view line) {
  // Trailing spaces, tabs and zero bytes are trimmed before the line is examined.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\0')) {
    line.remove_suffix(1);
  }
  if (line.empty() || line.front() == '#') return std::nullopt;
  // The scheme is matched in any case, as in "FILE:", but the two slashes must follow it exactly.
  if (line.size() < 7 || !equalsLowered(line.substr(0, 5), "file:") || line.substr(5, 2) != "//") {
    return std::nullopt;
  }
  const std::string_view afterSlashes = line.substr(7);
  const std::size_t slash = afterSlashes.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = afterSlashes.substr(0, slash);
  if (!host.empty() && !equalsLowered(host, "localhost")) return std::nullopt;
  std::optional<std::string> path = percentDecoded(afterSlashes.substr(slash));
  // A decoded "%00" would cut the path short, so such lines are dropped.
  if (!path || path->empty() || path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace

std::vector<std::string> parseUriList(const std::string& text) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  // The `<=` also visits the empty remainder after a final newline. Because "\r\n" yields an empty
  // line between its two characters, those lines come back as nothing.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (std::optional<std::string> path = pathOfLine(std::string_view(text).substr(start, end - start))) {
      paths.push_back(std::move(*path));
    }
    // Moves past one line-break character; the other half of a "\r\n" pair becomes the empty line
    // described above.
    start = end + 1;
  }
  return paths;
}

}  // namespace vexo
