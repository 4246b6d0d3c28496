// Runs the tests it is linked with on a deep-colour display: an X server of
// its own (Xvfb at depth 30, 10 bits a colour channel), started before the
// first test and ended with the process. The tests then open it through
// $DISPLAY as they would any other.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/view/gl_test_window.h"

namespace {

class DeepColourDisplay : public testing::Environment {
public:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0) << "cannot make a pipe for the deep-colour X server's display number";
        const pid_t parent = getpid();
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "cannot fork to start the deep-colour X server";
        if (child == 0) {
            // The server ends with the tests even when they are killed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            close(fds[0]);
            const std::string displayFd = std::to_string(fds[1]);
            // -terminate: the server also ends when the tests' connection closes.
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "640x480x30", "-nolisten",
                   "tcp", "-terminate", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start (is the xvfb package installed?)";
        setenv("DISPLAY", (":" + number).c_str(), 1);

        GlTestWindow probe(16, 16);
        ASSERT_EQ(probe.RedBits(), 10) << "the deep-colour display offers no 10-bit surface to "
                                       << probe.Renderer();
    }
};

const testing::Environment* const kDeepColourDisplay = testing::AddGlobalTestEnvironment(new DeepColourDisplay);

}  // namespace
