// scrivel.exe itself: started as a person starts it, closed by each of the
// dialog's means, it ends with status 0.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/app/windows_input.h"

namespace {

// Waits, as a person does, until `done` holds; false if it never does.
bool WaitFor(const std::function<bool()>& done)
{
    // Far longer than Wine takes to start a program on a loaded machine.
    for (int i = 0; i < 3000; ++i) {
        // The condition is tried before the first sleep, so one that already holds costs no delay.
        // The sleeps alone add up to 3000 x 20 ms, or 60 seconds.
        if (done()) return true;
        Sleep(20);
    }
    return false;
}

// The name is printed on failure and also ends the test's own name, so GoogleTest needs it unique
// and made of letters, digits or underscores.
struct ClosingCase {
    const char* name;
    std::function<void(HWND)> close;
};

std::ostream& operator<<(std::ostream& out, const ClosingCase& c) { return out << c.name; }

class ProgramClosing : public testing::TestWithParam<ClosingCase> {};

TEST_P(ProgramClosing, EndsWithStatusZero)
{
    // With no separate application name, CreateProcessW takes the program from this line; the
    // quotes keep a path with spaces whole. The string is not const because the call may write to
    // its buffer.
    std::wstring commandLine = L"\"" + windows_test::BesideThisProgram(SCRIVEL_PROGRAM_FROM_TESTS) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << "cannot start " << std::string(commandLine.begin(), commandLine.end());
    CloseHandle(process.hThread);

    HWND dialog = nullptr;
    const bool shown = WaitFor([&] {
        dialog = windows_test::ShownWindowCaptioned(L"Scrivel", process.dwProcessId);
        // Real key presses go to the foreground window, so being visible is not enough.
        return dialog && GetForegroundWindow() == dialog;
    });
    // Not an ASSERT: returning here would leave the program running and its handle open.
    EXPECT_TRUE(shown) << "the main dialog never showed and took the keys";
    if (shown) GetParam().close(dialog);

    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "scrivel.exe did not end";
        // The 99 makes the status check below fail too. Termination is asynchronous, hence the
        // second wait before the status is read.
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    EXPECT_EQ(status, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgramClosing,
    testing::Values(ClosingCase{"Escape", [](HWND) { windows_test::PressKeys({VK_ESCAPE}); }},
                    ClosingCase{"CloseBox",
                                [](HWND dialog) {
                                    const POINT closeBox = windows_test::CloseBox(dialog);
                                    // A failed ASSERT leaves only this lambda; the test body still
                                    // waits for the process and cleans up.
                                    ASSERT_NE(closeBox.x, -1) << "the caption has no close box";
                                    windows_test::Click(closeBox);
                                }}),
    [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

}  // namespace
