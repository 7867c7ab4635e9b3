// The program's arguments taken from the wide command line, as UTF-8.
#include "app/program_arguments.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vexospende {
namespace {

// Pairs one wide command line with the UTF-8 arguments expected from it. An empty optional means
// the conversion must fail, while an empty vector means success with no arguments.
struct ArgumentsCase {
    const char* name;
    const wchar_t* commandLine;
    std::optional<std::vector<std::string>> arguments;
};

// Makes gtest print only the case name when it reports a failing parameter.
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

// The first word, the program, is absent from every expected list, whether quoted or not. The lone
// surrogate has no UTF-8 form, so the whole line is expected to be refused.
const ArgumentsCase kArgumentsCases[] = {
    {"EmptyLine", L"", std::vector<std::string>{}},
    {"ProgramOnly", L"vexo-controller-spende.exe", std::vector<std::string>{}},
    {"QuotedProgramPath", L"\"C:\\Program Files\\vexo.exe\" --run-ms 300",
     std::vector<std::string>{"--run-ms", "300"}},
    {"QuotedValueWithBlank", L"p.exe --device \"Keys 2\"", std::vector<std::string>{"--device", "Keys 2"}},
    {"EmptyQuotedValue", L"p.exe --device \"\"", std::vector<std::string>{"--device", ""}},
    {"EscapedQuote", L"p.exe --device a\\\"b", std::vector<std::string>{"--device", "a\"b"}},
    {"LettersOutsideTheAnsiCodePage", L"p.exe --device \u00dcber-\u0416\u4e2d",
     std::vector<std::string>{"--device", "\xC3\x9C" "ber-\xD0\x96\xE4\xB8\xAD"}},
    {"LoneSurrogateHasNoUtf8Form", L"p.exe --device \xD800", std::nullopt},
};

class ArgumentsFromCommandLine : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsFromCommandLine, Utf8Arguments) {
    const ArgumentsCase& c = GetParam();
    EXPECT_EQ(argumentsFromCommandLine(c.commandLine), c.arguments);
}

INSTANTIATE_TEST_SUITE_P(ProgramArguments, ArgumentsFromCommandLine, testing::ValuesIn(kArgumentsCases),
                         caseName);

}  // namespace
}  // namespace vexospende
