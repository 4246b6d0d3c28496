/*
 * Runs a save in a forked child, so that process state changed by the preparation ends with the
 * child. The child prepares, saves only if that gave no error text, and sends one report through a
 * pipe. The parent reads it to the end, reaps the child and turns the report back into a result.
 */
#include "tests/export/child_save.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The child's report: one letter, then the text. 's': could not prepare,
// 'o': saved, 'f': the save failed.
void Report(int fd, char kind, const std::string& text) {
    const std::string message = kind + text;
    std::size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t written = write(fd, message.data() + sent, message.size() - sent);
        // A write cut short by a signal adds nothing to sent, so the loop tries the same bytes
        // again.
        if (written < 0 && errno != EINTR) return;
        if (written > 0) sent += static_cast<std::size_t>(written);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

ChildSave SaveInChild(std::string (*prepare)(), const std::string& path, const DrawingStore& store) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {"", {false, std::string("pipe: ") + std::strerror(errno)}};
    const pid_t child = fork();
    if (child < 0) return {"", {false, std::string("fork: ") + std::strerror(errno)}};
    if (child == 0) {
        close(pipeFds[0]);
        const std::string failure = prepare();
        if (!failure.empty()) {
            Report(pipeFds[1], 's', failure);
        } else {
            const ExportResult result = ExportDxf(path, store);
            Report(pipeFds[1], result.ok ? 'o' : 'f', result.error);
        }
        _exit(0);  // no exit handlers: they belong to the test's process
    }
    // The parent's own write end must go first, or ReadAll would never see end of file.
    close(pipeFds[1]);
    // Read before waiting: a report larger than the pipe's buffer would otherwise block the child
    // while the parent waits for it.
    const std::string report = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed save still exits with 0, its outcome being in the letter. The number shown is the
    // raw wait status, so exit code 1 reads 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) {
        return {"", {false, "the saving child process ended with status " + std::to_string(status)}};
    }
    const std::string text = report.substr(1);
    if (report[0] == 's') return {text, {false, ""}};
    return {"", {report[0] == 'o', text}};
}
