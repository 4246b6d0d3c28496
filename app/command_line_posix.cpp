// The command line's answer on Linux: the usage and the version on standard
// output, what was not understood on standard error, as GNU programs do; no
// window opens.

#include <cstdio>

#include "app/command_line.h"

CommandLineSystem ThisSystem() { return CommandLineSystem::Posix; }

void TellCommandLineAnswer(const CommandLineAnswer& answer) {
    std::FILE* stream = answer.request == CommandLineRequest::Mistake ? stderr : stdout;
    std::fputs(answer.text.c_str(), stream);
    std::fflush(stream);
}
