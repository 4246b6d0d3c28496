// Start-up and exit as the class library runs them: the one global
// application object, InitInstance, and with FALSE straight on to
// ExitInstance, whose result is the exit code. Without a display the program
// says so, and how to run it on a virtual one.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

Outcome RunProgram(const std::string& command)
{
    Outcome outcome{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(Startup, InitInstanceReturningFalseGoesStraightToExitInstance)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display; run it with xvfb-run -a";
    const Outcome outcome = RunProgram(SCRIVEL_STARTUP_PROBE);
    EXPECT_EQ(outcome.exitCode, 7);
    EXPECT_EQ(outcome.output, "InitInstance, main window none\nExitInstance\n");
}

TEST(Startup, WithoutADisplayItSaysSoAndHowToRunOnAVirtualOne)
{
    const Outcome outcome = RunProgram(std::string("env -u DISPLAY ") + SCRIVEL_STARTUP_PROBE);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.output.find("X11: cannot open the display"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("xvfb-run -a"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("InitInstance"), std::string::npos) << outcome.output;
}

}  // namespace
