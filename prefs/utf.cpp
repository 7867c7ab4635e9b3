// Conversions through the system's strict converters, so malformed text is refused
// rather than silently altered.
#include "prefs/utf.h"

#include <windows.h>

#include <climits>

namespace vexo {

// Both conversions ask the system twice. The first call has no output buffer and returns the
// number of UTF-16 units needed. The second call fills a string of exactly that size. With
// MB_ERR_INVALID_CHARS, any malformed byte sequence makes the call return 0, and that becomes
// nullopt.
std::optional<std::wstring> utf8ToUtf16(std::string_view utf8) {
    // An empty input is answered here because a zero length would make the call return 0, which
    // the code below treats as failure.
    if (utf8.empty()) return std::wstring();
    // The API takes an int length, so a longer view would be cut short by the cast.
    if (utf8.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    // A second call that writes fewer units than the first one counted is refused, rather than
    // handing back a string with trailing NULs.
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), needed) != needed)
        return std::nullopt;
    return wide;
}

std::optional<std::string> utf16ToUtf8(std::wstring_view utf16) {
    if (utf16.empty()) return std::string();
    if (utf16.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(utf16.size());
    // WC_ERR_INVALID_CHARS makes an unpaired surrogate fail the call instead of being replaced.
    const int needed =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::nullopt;
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, utf8.data(), needed, nullptr,
                            nullptr) != needed)
        return std::nullopt;
    return utf8;
}

// A null pointer and text that is not valid UTF-8 give the same empty path, so a caller cannot
// tell the two apart.
std::filesystem::path pathFromUtf8(const char* utf8, std::size_t length) {
    if (!utf8) return {};
    auto wide = utf8ToUtf16(std::string_view(utf8, length));
    if (!wide) return {};
    return std::filesystem::path(std::move(*wide));
}

}  // namespace vexo
