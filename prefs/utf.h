// UTF-8 <-> UTF-16 conversion for the calls of the operating system. Text that does
// not convert is an empty result, never an exception.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

std::optional<std::wstring> utf8ToUtf16(std::string_view utf8);
std::optional<std::string> utf16ToUtf8(std::wstring_view utf16);

// An empty path (which names no file) when the text is not valid UTF-8.
std::filesystem::path pathFromUtf8(const char* utf8, std::size_t length);
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return pathFromUtf8(utf8.data(), utf8.size());
}

}  // namespace vexo
