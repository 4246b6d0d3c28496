#pragma once

// An Xvfb server of the test's own, with the given options, on a display
// number it finds free: for displays unlike the test display (no GLX, an
// 8-bit screen) and for a server the test may kill under the program.

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/scrivel_session.h"

namespace e2e {

class PrivateXServer {
public:
    explicit PrivateXServer(const std::vector<std::string>& options);
    // Asked to end, the server removes its lock file and socket.
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    const std::string& name() const { return name_; }  // ":<number>"
    // Ends the server at once (SIGKILL), as a crash would, and waits for it.
    void Kill();

private:
    TempFolder folder_;
    std::unique_ptr<RunningProgram> server_;
    std::string name_;
};

// Makes the test's own X connections (XSession, ScrivelSession) and the
// programs it starts use another display until it goes.
class UseDisplay {
public:
    explicit UseDisplay(const std::string& name);
    ~UseDisplay();
    UseDisplay(const UseDisplay&) = delete;
    UseDisplay& operator=(const UseDisplay&) = delete;

private:
    std::string previous_;
    bool hadOne_;
};

}  // namespace e2e
