// The arguments come from the wide command line: the narrow argv of the C runtime holds
// them in the ANSI code page, which loses every character outside it.
#include "app/program_arguments.h"

#include "prefs/utf.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

namespace vexospende {

namespace {

struct LocalFreeDeleter {
    void operator()(LPWSTR* p) const { LocalFree(p); }
};

}  // namespace

std::optional<std::vector<std::string>> argumentsFromCommandLine(const wchar_t* commandLine) {
    if (commandLine == nullptr) {
        return std::nullopt;
    }
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreeDeleter> wide(CommandLineToArgvW(commandLine, &count));
    if (!wide) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        std::optional<std::string> utf8 = vexo::utf16ToUtf8(wide.get()[i]);
        if (!utf8) {
            return std::nullopt;
        }
        arguments.push_back(std::move(*utf8));
    }
    return arguments;
}

std::vector<std::string> programArguments(int argc, char** argv) {
    if (std::optional<std::vector<std::string>> wide = argumentsFromCommandLine(GetCommandLineW())) {
        return std::move(*wide);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

}  // namespace vexospende
