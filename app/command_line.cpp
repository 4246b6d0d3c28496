/*
 * Turns the argument list into an answer without printing or exiting: the caller gets a request,
 * its text and an exit status. The arguments are scanned once, from left to right, and the first
 * option met returns at once. Operands are only remembered, and become a mistake if the scan ends
 * without an option having answered. Long options are looked up in one table, which pairs each
 * name with its request.
 */
#include "app/command_line.h"

#include "res/scrivel_resources.h"

namespace {

// The usage's option lines: the long options, and Windows's /? beside --help.
std::string UsageText(CommandLineSystem system) {
    return std::string("Usage: scrivel [OPTION]\n"
                       "Sketch lines, rectangles and circles and save them as a DXF drawing.\n"
                       "With no option, Scrivel opens its window.\n"
                       "\n") +
           (system == CommandLineSystem::Windows ? "  /?, --help     display this help and exit\n"
                                                 : "      --help     display this help and exit\n") +
           "      --version  output version information and exit\n";
}

std::string VersionText() {
    const std::string date = ScrivelReleaseDate();
    return std::string("scrivel (Scrivel) ") + ScrivelVersion() + "\n" + "Copyright (c) " + date.substr(0, 4) +
           " The Scrivel developers.\n"
           "This is free software under the MIT License: you may change and give it away.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

CommandLineAnswer Mistake(const std::string& what) {
    return {CommandLineRequest::Mistake,
            "scrivel: " + what + "\nTry 'scrivel --help' for more information.\n", 2};
}

struct LongOption {
    const char* name;
    CommandLineRequest request;
};
constexpr LongOption kLongOptions[] = {
    {"help", CommandLineRequest::Usage},
    {"version", CommandLineRequest::Version},
};

CommandLineAnswer Answer(CommandLineRequest request, CommandLineSystem system) {
    if (request == CommandLineRequest::Usage) return {request, UsageText(system), 0};
    return {request, VersionText(), 0};
}

// "--name" or "--name=value": the long option whose name starts with `name`
// (GNU programs take any prefix that names one option).
CommandLineAnswer AnswerLongOption(const std::string& argument, CommandLineSystem system) {
    const std::string::size_type equals = argument.find('=');
    // The count leaves out the two dashes: in "--help=x" the equals sign is at 6, so 4 characters
    // from 2 give "help".
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    for (const LongOption& option : kLongOptions) {
        // An empty name, as in "--=x", would be a prefix of every option, so it is refused first.
        // The first match wins: "--v" finds version because no other name starts with v. A new
        // option sharing a first letter would need a check for ambiguity.
        if (name.empty() || std::string(option.name).compare(0, name.size(), name) != 0) continue;
        if (equals != std::string::npos) {
            return Mistake("option '--" + std::string(option.name) + "' doesn't allow an argument");
        }
        return Answer(option.request, system);
    }
    return Mistake("unrecognized option '" + argument.substr(0, equals) + "'");
}

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments, CommandLineSystem system) {
    const std::string* firstOperand = nullptr;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            if (system == CommandLineSystem::Windows && !optionsEnded && argument == "/?") {
                return Answer(CommandLineRequest::Usage, system);
            }
            // The scan goes on, so "drawing --help" still gives the usage; only the first operand
            // is kept for the message.
            if (!firstOperand) firstOperand = &argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument.compare(0, 2, "--") == 0) {
            return AnswerLongOption(argument, system);
        } else {
            // Scrivel has no one-letter options.
            return Mistake(std::string("invalid option -- '") + argument[1] + "'");
        }
    }
    if (firstOperand) return Mistake("extra operand '" + *firstOperand + "'");
    return {};
}
