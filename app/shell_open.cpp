// The shell runs whatever it is given, programs and files included, so only the two kinds
// of address the program produces are passed on.
#include "app/shell_open.h"

#include "app/mail_link.h"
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

// Wine 8.0's ShellExecuteW builds the handler's command line (its registered command with
// the link in place of "%1") in a buffer of 1024 characters. Measured with a handler that
// records what it receives: every link whose command line stayed within 1024 characters
// arrived whole; longer ones reached the handler empty or crashed inside the shell (with a
// 42-character command: 984 characters arrived, 985 to 988 came empty, 989 crashed). Wine
// runs a handler only when its command is at most 255 characters, so every handler it runs
// receives links of up to 1024 - 253 = 771 characters; links of 768 bytes or more go as
// the short mail.
constexpr std::size_t kWineShellLinkLimit = 768;

// ntdll exports wine_get_version only under Wine.
bool runsUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

} // namespace

ShellDriver& shellDriver() {
    static ShellDriver driver{&::ShellExecuteW, &runsUnderWine};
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

std::size_t shellLinkLimit() {
    const ShellDriver& driver = shellDriver();
    return driver.underWine != nullptr && driver.underWine() ? kWineShellLinkLimit : kMailLinkLimit;
}

} // namespace vexospende
