// The command line: option values, repeats, options at the end and unknown arguments.
#include "app/command_line.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace vexospende {
namespace {

// Expected options after parsing. An empty device, a scale of 0 and a run time of 0 are what the
// parser leaves when an option is absent or reset. unknown holds the argument that stopped
// parsing.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string device;
    float scale;
    long runMs;
    std::optional<std::string> unknown;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// The argument after an option is its value, even when it looks like an option. An option given
// last without a value resets it. Numbers are read from the start of the text and trailing text is
// dropped. An infinite, NaN or out-of-float scale becomes 0, and a run time beyond long is clamped
// to LONG_MAX. After an unknown argument, later options are not applied: "--device A" after
// "stray" leaves the device empty.
const ParseCase kParseCases[] = {
    {"Nothing", {}, "", 0.0f, 0, std::nullopt},
    {"AllThree", {"--scale", "1.5", "--run-ms", "300", "--device", "Keys 2"}, "Keys 2", 1.5f, 300, std::nullopt},
    {"ValueThatLooksLikeAnOption", {"--device", "--scale"}, "--scale", 0.0f, 0, std::nullopt},
    {"ValueThatIsTheSameOption", {"--device", "--device", "--run-ms", "5"}, "--device", 0.0f, 5, std::nullopt},
    {"EmptyValue", {"--device", ""}, "", 0.0f, 0, std::nullopt},
    {"LastRepeatWins", {"--scale", "2", "--device", "A", "--scale", "1.25", "--device", "B"}, "B", 1.25f, 0,
     std::nullopt},
    {"ScaleAsLastArgumentMeansSystemScale", {"--scale", "2", "--scale"}, "", 0.0f, 0, std::nullopt},
    {"RunMsAsLastArgument", {"--run-ms", "40", "--run-ms"}, "", 0.0f, 0, std::nullopt},
    {"DeviceAsLastArgument", {"--device", "A", "--device"}, "", 0.0f, 0, std::nullopt},
    {"ScaleThatIsNoNumber", {"--scale", "big"}, "", 0.0f, 0, std::nullopt},
    {"ScaleWithTrailingText", {"--scale", "1.75x"}, "", 1.75f, 0, std::nullopt},
    {"NegativeScale", {"--scale", "-1"}, "", -1.0f, 0, std::nullopt},
    {"InfiniteScaleMeansSystemScale", {"--scale", "inf"}, "", 0.0f, 0, std::nullopt},
    {"NanScaleMeansSystemScale", {"--scale", "nan"}, "", 0.0f, 0, std::nullopt},
    {"ScaleBeyondFloatMeansSystemScale", {"--scale", "1e300"}, "", 0.0f, 0, std::nullopt},
    {"RunMsThatIsNoNumber", {"--run-ms", "soon"}, "", 0.0f, 0, std::nullopt},
    {"RunMsStopsAtTheFirstNonDigit", {"--run-ms", "2.9s"}, "", 0.0f, 2, std::nullopt},
    {"NegativeRunMs", {"--run-ms", "-100"}, "", 0.0f, -100, std::nullopt},
    {"RunMsBeyondLong", {"--run-ms", "99999999999999999999"}, "", 0.0f, LONG_MAX, std::nullopt},
    {"UnknownOption", {"--verbose"}, "", 0.0f, 0, "--verbose"},
    {"UnknownAfterOptions", {"--run-ms", "9", "stray", "--device", "A"}, "", 0.0f, 9, "stray"},
    {"OptionsAreCaseSensitive", {"--Scale", "2"}, "", 0.0f, 0, "--Scale"},
    {"OptionWithAttachedValue", {"--scale=2"}, "", 0.0f, 0, "--scale=2"},
    {"EmptyArgument", {""}, "", 0.0f, 0, ""},
    {"Utf8DeviceName", {"--device", "\xC3\x9C" "ber MIDI"}, "\xC3\x9C" "ber MIDI", 0.0f, 0, std::nullopt},
};

class ParseCommandLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, Options) {
    const ParseCase& c = GetParam();
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    EXPECT_EQ(parsed.options.device, c.device);
    // Floats are compared exactly; every expected scale, such as 1.25 or 1.75, is exactly
    // representable.
    EXPECT_EQ(parsed.options.scale, c.scale);
    EXPECT_EQ(parsed.options.runMs, c.runMs);
    EXPECT_EQ(parsed.unknownArgument, c.unknown);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ParseCommandLine, testing::ValuesIn(kParseCases), caseName);

// The argument is copied into the message as it stands, so "%s" in it is not read as a format.
TEST(CommandLine, Messages) {
    EXPECT_EQ(unknownArgumentMessage("--verbose"), "vexo-controller-spende: unknown argument --verbose\n");
    EXPECT_EQ(unknownArgumentMessage("50%s"), "vexo-controller-spende: unknown argument 50%s\n");
    EXPECT_EQ(noDisplayMessage(), "vexo-controller-spende: no display\n");
}

}  // namespace
}  // namespace vexospende
