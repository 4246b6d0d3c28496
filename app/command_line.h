#pragma once

// What Scrivel's command line asks for, worked out from its arguments
// without a window, and the text that answers it: the usage, the version, or
// what was not understood. Scrivel takes no file names, only --help and
// --version (and on Windows /?, its own way to ask for the usage), as GNU
// programs read them: a long option may be shortened to any prefix of it,
// "--" ends the options, and the first option given is the one answered.

#include <string>
#include <vector>

// Whose conventions the command line follows: Windows adds /? for the usage.
enum class CommandLineSystem { Posix, Windows };

enum class CommandLineRequest {
    Run,      // no arguments: open the window
    Usage,    // print the usage, exit 0
    Version,  // print the version, exit 0
    Mistake,  // say what was not understood, exit 2
};

struct CommandLineAnswer {
    CommandLineRequest request = CommandLineRequest::Run;
    std::string text;    // what to tell, ending in a newline; "" for Run
    int exitStatus = 0;  // the program's status once told
};

// `arguments` are the program's arguments after its name.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments, CommandLineSystem system);

// This system's conventions, and how its programs tell the answer
// (command_line_posix.cpp, command_line_windows.cpp).
CommandLineSystem ThisSystem();
void TellCommandLineAnswer(const CommandLineAnswer& answer);
