// The command line's answer on Windows, where scrivel.exe is a windowed
// program with no console: a message box, as Windows programs answer /?,
// with an error icon when an argument was not understood. It goes to
// standard output or standard error too, which a script that started the
// program with them redirected reads.

#include <cstdio>

#include "app/command_line.h"
#include "platform/afx.h"

CommandLineSystem ThisSystem() { return CommandLineSystem::Windows; }

void TellCommandLineAnswer(const CommandLineAnswer& answer) {
    const bool mistake = answer.request == CommandLineRequest::Mistake;
    std::FILE* stream = mistake ? stderr : stdout;
    std::fputs(answer.text.c_str(), stream);
    std::fflush(stream);
    AfxMessageBox(answer.text.c_str(), MB_OK | (mistake ? MB_ICONERROR : MB_ICONINFORMATION));
}
