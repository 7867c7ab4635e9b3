// Parsing of the command line. Values convert the way atof and atol do: a text that is no
// number gives 0, and nothing about a bad value is reported.
#include "app/command_line.h"

#include <cmath>
#include <cstdlib>

namespace vexospende {

namespace {

constexpr char kProgramId[] = "vexo-controller-spende";

// The process never changes its C locale, so the decimal point is always ".".
float scaleValue(const std::string& text) {
    const float scale = static_cast<float>(std::strtod(text.c_str(), nullptr));
    // "inf", "nan" and values beyond float's range would reach the window's size
    // arithmetic; like any other text that gives no usable number they mean "system scale".
    return std::isfinite(scale) ? scale : 0.0f;
}

long runMsValue(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const std::string value = hasValue ? arguments[i + 1] : std::string();
        if (argument == "--scale") {
            options.scale = scaleValue(value);
        } else if (argument == "--run-ms") {
            options.runMs = runMsValue(value);
        } else if (argument == "--device") {
            options.device = value;
        } else {
            parsed.unknownArgument = argument;
            return parsed;
        }
        if (hasValue) {
            ++i;
        }
    }
    return parsed;
}

std::string unknownArgumentMessage(const std::string& argument) {
    return std::string(kProgramId) + ": unknown argument " + argument + "\n";
}

std::string noDisplayMessage() {
    return std::string(kProgramId) + ": no display\n";
}

}  // namespace vexospende
