// scrivel.exe's command line under Wine. A windowed Windows program has no
// console to print on, so it answers in a message box, titled with the
// program's name, as Windows programs answer /?: the usage (for /? and
// --help), the version, or what it did not understand. Once the box is
// dismissed it ends with the status a script reads (0, or 2 for a mistake),
// without showing its main dialog; the same text goes to standard output or
// standard error for a script that redirected them.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/wine_session.h"

namespace e2e {
namespace {

struct WineArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* saying;  // a part of the box's text, as it is printed too
};

void PrintTo(const WineArgumentsCase& c, std::ostream* out) { *out << c.name; }

const WineArgumentsCase kWineArgumentCases[] = {
    {"SlashQuestion", {"/?"}, 0, "Usage: scrivel [OPTION]\n"},
    {"Help", {"--help"}, 0, "  /?, --help     display this help and exit\n"},
    {"Version", {"--version"}, 0, "scrivel (Scrivel) "},
    {"UnknownOption", {"--bogus"}, 2, "scrivel: unrecognized option '--bogus'\nTry 'scrivel --help'"},
    {"FileName", {"C:\\drawing.dxf"}, 2, "scrivel: extra operand 'C:\\drawing.dxf'\n"},
};

class WineCommandLineTest : public testing::TestWithParam<WineArgumentsCase> {};

TEST_P(WineCommandLineTest, ABoxAnswersAndTheProgramEndsWithItsStatus) {
    const WineArgumentsCase& c = GetParam();
    const BoxedRunOutcome outcome = RunUntilItsBoxIsDismissed(c.arguments);
    ASSERT_TRUE(outcome.status) << "the program should end once the box is dismissed";
    EXPECT_EQ(*outcome.status, c.status);
    // Windows writes standard output in text mode: a line ends in CR LF.
    std::string output = outcome.output;
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    EXPECT_NE(output.find(c.saying), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Arguments, WineCommandLineTest, testing::ValuesIn(kWineArgumentCases),
                         [](const testing::TestParamInfo<WineArgumentsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
