// The command line's answers, worked out without a window: what each
// argument list asks for, with which exit status, and which option or
// argument a mistake names. The texts themselves are held against the real
// program's output by the end-to-end tests (tests/e2e/command_line_test.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// One argument list, the system it is given on, and what must come back. The name becomes the end
// of the test's name, so each must be unique and made of letters and digits.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineSystem system;
    CommandLineRequest request;
    const char* saying;  // a part of the answer's text ("" for none)
};

// Googletest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would show the case as raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

constexpr CommandLineSystem kPosix = CommandLineSystem::Posix;
constexpr CommandLineSystem kWindows = CommandLineSystem::Windows;
constexpr CommandLineRequest kRun = CommandLineRequest::Run;
constexpr CommandLineRequest kUsage = CommandLineRequest::Usage;
constexpr CommandLineRequest kVersion = CommandLineRequest::Version;
constexpr CommandLineRequest kMistake = CommandLineRequest::Mistake;

// The lists leave out the program's name. "--he" and "--v" are accepted as beginnings of an
// option, while "--helpful" runs past one and is a mistake. Options are answered in order, so
// "--colour" wins over the "--help" after it, but a plain argument is held back until the options
// have been seen: "drawing.dxf --help" gives the usage. After "--" even "--help" is a plain
// argument.
const CommandLineCase kCases[] = {
    {"Nothing", {}, kPosix, kRun, ""},
    {"Help", {"--help"}, kPosix, kUsage, "Usage: scrivel [OPTION]\n"},
    {"Version", {"--version"}, kPosix, kVersion, "scrivel (Scrivel) "},
    {"HelpShortened", {"--he"}, kPosix, kUsage, "Usage: "},
    {"VersionShortened", {"--v"}, kPosix, kVersion, "scrivel (Scrivel) "},
    {"FirstOptionAnswered", {"--version", "--help"}, kPosix, kVersion, "scrivel (Scrivel) "},
    {"HelpBeforeAnOperand", {"drawing.dxf", "--help"}, kPosix, kUsage, "Usage: "},
    {"MistakeBeforeHelp", {"--colour", "--help"}, kPosix, kMistake, "unrecognized option '--colour'\n"},
    {"UnknownLongOption", {"--bogus"}, kPosix, kMistake, "scrivel: unrecognized option '--bogus'\n"},
    {"UnknownLongOptionWithValue", {"--bogus=1"}, kPosix, kMistake, "unrecognized option '--bogus'\n"},
    {"LongerThanTheOption", {"--helpful"}, kPosix, kMistake, "unrecognized option '--helpful'\n"},
    {"HelpWithAValue", {"--help=all"}, kPosix, kMistake, "option '--help' doesn't allow an argument\n"},
    {"ShortOption", {"-h"}, kPosix, kMistake, "scrivel: invalid option -- 'h'\n"},
    {"FileName", {"drawing.dxf"}, kPosix, kMistake, "scrivel: extra operand 'drawing.dxf'\n"},
    {"StandardInput", {"-"}, kPosix, kMistake, "extra operand '-'\n"},
    {"EmptyArgument", {""}, kPosix, kMistake, "extra operand ''\n"},
    {"AfterTheEndOfOptions", {"--", "--help"}, kPosix, kMistake, "extra operand '--help'\n"},
    {"EndOfOptionsAlone", {"--"}, kPosix, kRun, ""},
    {"SlashQuestionOnLinux", {"/?"}, kPosix, kMistake, "extra operand '/?'\n"},
    {"SlashQuestionOnWindows", {"/?"}, kWindows, kUsage, "  /?, --help "},
    {"HelpOnWindows", {"--help"}, kWindows, kUsage, "  /?, --help "},
    {"FileNameOnWindows", {"C:\\drawing.dxf"}, kWindows, kMistake, "extra operand 'C:\\drawing.dxf'\n"},
    {"OtherSlashOptionOnWindows", {"/h"}, kWindows, kMistake, "extra operand '/h'\n"},
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AsksForWhatGnuProgramsAnswer) {
    const CommandLineCase& c = GetParam();
    const CommandLineAnswer answer = AnswerCommandLine(c.arguments, c.system);
    EXPECT_EQ(answer.request, c.request);
    // A mistake exits with 2; running, usage and version all carry 0.
    const int status = c.request == kMistake ? 2 : 0;
    EXPECT_EQ(answer.exitStatus, status);
    // An empty `saying` is found in any text, so the Run cases get their real check from the
    // comparison with "" below.
    EXPECT_NE(answer.text.find(c.saying), std::string::npos) << answer.text;
    if (c.request == kRun) {
        EXPECT_EQ(answer.text, "");
    } else {
        // This one must stop the test, because back() on an empty string is undefined.
        ASSERT_FALSE(answer.text.empty());
        EXPECT_EQ(answer.text.back(), '\n');
    }
    if (c.request == kMistake) {
        // The newline in front requires the hint to stand on a line of its own, after the message
        // about the mistake.
        EXPECT_NE(answer.text.find("\nTry 'scrivel --help' for more information.\n"), std::string::npos)
            << answer.text;
    }
}

// Names each test after its case instead of its index, so rows can be added or moved without
// renaming the others.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// The usage names only the options there are on the system.
TEST(CommandLineUsage, NamesSlashQuestionOnlyOnWindows) {
    // The same request is made for both systems, so the pair fails both when the Windows option
    // leaks into the Posix usage and when it goes missing from the Windows one.
    EXPECT_EQ(AnswerCommandLine({"--help"}, kPosix).text.find("/?"), std::string::npos);
    EXPECT_NE(AnswerCommandLine({"--help"}, kWindows).text.find("/?"), std::string::npos);
}

}  // namespace
