// The shell runs whatever it is given, programs and files included, so only the two kinds
// of address the program produces are passed on.
#include "app/shell_open.h"

#include "app/shell_driver.h"
#include "prefs/utf.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexospende {

namespace {

bool isAcceptedAddress(std::string_view url) {
    return url.starts_with("mailto:") || url.starts_with("https://");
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
    // Invalid UTF-8 is refused rather than replaced, and so is an embedded zero, which
    // would cut the address short: the shell gets exactly the text asked for.
    if (url.find('\0') != std::string::npos) {
        return false;
    }
    const std::optional<std::wstring> wide = vexo::utf8ToUtf16(url);
    if (!wide) {
        return false;
    }
    const HINSTANCE result = shellDriver().execute(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values of 32 and below are error codes, not instances.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

} // namespace vexospende
