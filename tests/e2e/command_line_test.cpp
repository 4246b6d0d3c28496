// The real program's command line, as a person types it in a terminal: each
// argument list's exit status and what it prints on standard output and on
// standard error. Run without a display, so that an answer that needed one
// (the window opening after all) fails; the program without arguments shows
// that it then does try to open one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

struct Printed {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with `arguments` and no X display, its standard output
// and standard error each into a file of their own.
Printed RunWithoutDisplay(const std::vector<std::string>& arguments) {
    TempFolder folder;
    std::vector<std::string> words{"-c", "exec \"$0\" \"$@\" >\"$OUT\" 2>\"$ERR\"", BuiltProgram()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    RunningProgram program("/bin/sh", {"DISPLAY", "OUT=" + folder / "out", "ERR=" + folder / "err"}, words);
    const std::optional<int> status = program.WaitForExit(kWindowTimeout);
    if (!status) ADD_FAILURE() << "the program did not end within " << kWindowTimeout.count() << " ms";
    return {status.value_or(-1), ReadFile(folder / "out"), ReadFile(folder / "err")};
}

const std::string kUsage =
    "Usage: scrivel [OPTION]\n"
    "Sketch lines, rectangles and circles and save them as a DXF drawing.\n"
    "With no option, Scrivel opens its window.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n";

const std::string kTry = "Try 'scrivel --help' for more information.\n";

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the whole of standard output, or its first line for the version
    std::string err;  // the whole of standard error
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.name; }

const std::string kVersionLine = "scrivel (Scrivel) " SCRIVEL_VERSION "\n";

const ArgumentsCase kArgumentCases[] = {
    {"Help", {"--help"}, 0, kUsage, ""},
    {"HelpShortened", {"--hel"}, 0, kUsage, ""},
    {"Version", {"--version"}, 0, kVersionLine, ""},
    {"UnknownOption", {"--colour=red"}, 2, "", "scrivel: unrecognized option '--colour'\n" + kTry},
    {"HelpWithAValue", {"--help=all"}, 2, "", "scrivel: option '--help' doesn't allow an argument\n" + kTry},
    {"ShortOption", {"-h"}, 2, "", "scrivel: invalid option -- 'h'\n" + kTry},
    {"FileName", {"drawing.dxf"}, 2, "", "scrivel: extra operand 'drawing.dxf'\n" + kTry},
    {"WindowsHelp", {"/?"}, 2, "", "scrivel: extra operand '/?'\n" + kTry},
};

class CommandLineTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
    const ArgumentsCase& c = GetParam();
    const Printed printed = RunWithoutDisplay(c.arguments);
    EXPECT_EQ(printed.status, c.status) << "stdout: " << printed.out << "stderr: " << printed.err;
    if (c.out == kVersionLine) {
        EXPECT_EQ(printed.out.substr(0, printed.out.find('\n') + 1), c.out);
        EXPECT_NE(printed.out.find("\nCopyright (c) "), std::string::npos) << printed.out;
    } else {
        EXPECT_EQ(printed.out, c.out);
    }
    EXPECT_EQ(printed.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, testing::ValuesIn(kArgumentCases),
                         [](const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

// The positive control: without arguments the program goes for its window,
// and without a display that fails with status 1.
TEST(CommandLineControl, WithoutArgumentsTheProgramNeedsTheDisplay) {
    const Printed printed = RunWithoutDisplay({});
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.out, "");
    EXPECT_NE(printed.err.find("cannot open the display"), std::string::npos) << printed.err;
}

}  // namespace
}  // namespace e2e
