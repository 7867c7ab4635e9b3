// The program's command line: its three options, the exit codes and the messages that go
// with them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexospende {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUnknownArgument = 2;

struct CommandLine {
    std::string device;  // MIDI input to open at start; empty: the one opened by itself
    float scale = 0.0f;  // 0 or less: the system's display scale
    long runMs = 0;      // leave the loop after this many milliseconds when 1 or more
};

struct ParsedCommandLine {
    CommandLine options;
    // The first argument that is no option; parsing stops there.
    std::optional<std::string> unknownArgument;
};

// Parses the arguments after the program name. An option takes the next argument as its
// value whatever it looks like; as the last argument it gets the empty value; a repeated
// option's last value wins.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// "vexo-controller-spende: unknown argument <argument>\n"
std::string unknownArgumentMessage(const std::string& argument);
// "vexo-controller-spende: no display\n"
std::string noDisplayMessage();

}  // namespace vexospende
