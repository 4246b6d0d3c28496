#include "tests/e2e/private_x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace e2e {

PrivateXServer::PrivateXServer(const std::vector<std::string>& options) {
    const std::string numberFile = folder_ / "display";
    const std::string log = folder_ / "server.log";
    // The server writes its display number to this descriptor, which it
    // inherits, once it takes connections.
    const int numberOut = open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (numberOut < 0) throw std::runtime_error("cannot make " + numberFile);
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"-nolisten", "tcp", "-noreset", "-displayfd", std::to_string(numberOut)});
    server_ = std::make_unique<RunningProgram>("/usr/bin/Xvfb", std::vector<std::string>{}, arguments, log);
    close(numberOut);
    std::string number;
    WaitUntil(
        [&] {
            number = ReadFile(numberFile);
            return number.find('\n') != std::string::npos || !server_->Running();
        },
        kWindowTimeout);
    if (number.find('\n') == std::string::npos) {
        throw std::runtime_error("Xvfb did not start: " + ReadFile(log));
    }
    name_ = ":" + number.substr(0, number.find('\n'));
}

PrivateXServer::~PrivateXServer() {
    if (!server_->Running()) return;
    kill(server_->pid(), SIGTERM);
    server_->WaitForExit(kWindowTimeout);
}

void PrivateXServer::Kill() {
    server_->Kill();
    // A killed server leaves its lock file and socket; the next server on
    // that number would take them for a live one's.
    const std::string number = name_.substr(1);
    unlink(("/tmp/.X" + number + "-lock").c_str());
    unlink(("/tmp/.X11-unix/X" + number).c_str());
}

UseDisplay::UseDisplay(const std::string& name) {
    const char* previous = std::getenv("DISPLAY");
    hadOne_ = previous != nullptr;
    if (previous) previous_ = previous;
    setenv("DISPLAY", name.c_str(), 1);
}

UseDisplay::~UseDisplay() {
    if (hadOne_) {
        setenv("DISPLAY", previous_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace e2e
