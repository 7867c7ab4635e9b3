// The shell runs whatever it is given, programs and files included, so only the two kinds
// of address the program produces are passed on.
#include "app/shell_open.h"

#include "app/shell_driver.h"

#include <cstdint>
#include <string_view>

namespace vexospende {

namespace {

bool isAcceptedAddress(std::string_view url) {
    return url.starts_with("mailto:") || url.starts_with("https://");
}

// Empty on failure. Invalid UTF-8 is refused rather than replaced, and so is an embedded
// zero, which would cut the address short: the shell gets exactly the text asked for.
std::wstring toUtf16(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return {};
    }
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, wide.data(), size) != size) {
        return {};
    }
    wide.pop_back(); // the terminating zero counted in size; c_str() supplies it again
    return wide;
}

} // namespace

ShellDriver& shellDriver() {
    static ShellDriver driver{&::ShellExecuteW};
    return driver;
}

bool shellOpen(const std::string& url) {
    if (!isAcceptedAddress(url)) {
        return false;
    }
    const std::wstring wide = toUtf16(url);
    if (wide.empty()) {
        return false;
    }
    const HINSTANCE result = shellDriver().execute(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values of 32 and below are error codes, not instances.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

} // namespace vexospende
