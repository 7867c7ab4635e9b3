// A dropped "text/uri-list": whatever it holds, every path taken from it is a local path
// without a zero byte, and there are never more paths than lines.
#include "fuzz_check.h"
#include "host/uri_list.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> paths = vexo::parseUriList(text);
  FUZZ_CHECK(paths.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  for (const std::string& path : paths) {
    FUZZ_CHECK(!path.empty());
    FUZZ_CHECK(path.find('\0') == std::string::npos);
  }
  return 0;
}
