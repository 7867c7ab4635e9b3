// The program's arguments as UTF-8, whatever the system's ANSI code page: a device name
// typed with letters outside that code page must still match the listed input's name.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexospende {

// The arguments after the program name in a wide command line as the system passes it;
// nothing when the line cannot be split or an argument has no UTF-8 form.
std::optional<std::vector<std::string>> argumentsFromCommandLine(const wchar_t* commandLine);

// The process's arguments after the program name, from its wide command line, else from
// the C runtime's `argv`.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace vexospende
