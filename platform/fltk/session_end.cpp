// The session's end on Linux. What ends a desktop program without the person
// choosing it arrives here as signals (SIGTERM when the session ends, SIGHUP
// when its terminal goes, SIGINT for Ctrl+C, SIGQUIT for Ctrl+\ typed in
// it, and every other signal whose default is to end the process) or as the
// loss of the X connection (the server ended, the connection broke). Each
// becomes what Windows sends when the session ends: WM_QUERYENDSESSION and
// then WM_ENDSESSION(TRUE) to the main window, so the program keeps its work
// the same way on both systems. Then the process ends.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <FL/Fl.H>

#include "platform/fltk/internal.h"

namespace {

// The self-pipe: the signal handler only writes the signal's number to it;
// the message loop watches the other end and does the work.
int signalPipe[2] = {-1, -1};

void OnSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing to do when the pipe is full: a byte already waits there.
    if (write(signalPipe[1], &byte, 1) < 0) {
    }
    errno = savedErrno;
}

void TellMainWindowTheSessionEnds()
{
    static bool told = false;
    if (told) return;
    told = true;
    CWnd* main = MainWindow();
    if (!main || !IsLiveWindow(main->m_hWnd)) return;
    HWND window = main->m_hWnd;
    // The answer cannot hold up what is already happening.
    SendMessageTo(window, WM_QUERYENDSESSION, 0, 0);
    SendMessageTo(window, WM_ENDSESSION, TRUE, 0);
}

void OnSignalPipe(int fd, void*)
{
    unsigned char byte = 0;
    if (read(fd, &byte, 1) != 1) return;
    const int signalNumber = byte;
    TellMainWindowTheSessionEnds();
    std::fflush(nullptr);
    // Ends the way the signal asked, so whoever sent it sees it did.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

// The signals that end a process unless it catches them and that others
// send: SIGTERM, SIGHUP, SIGINT and the rest, real-time signals too, and the
// limits' SIGXCPU and SIGXFSZ. The faults a program raises on itself
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) are left
// alone: after one the program's state cannot be trusted to write a copy,
// and a handler that returns would only meet the fault again.
std::vector<int> EndingSignals()
{
    std::vector<int> signals{SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                             SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
    return signals;
}

// A write to a pipe or socket nobody reads (stderr, when whoever started
// the program has gone) fails with EPIPE instead of ending the program.
// Caught rather than ignored, so that programs started from here get the
// default back.
void OnBrokenPipe(int) {}

// Xlib calls this when the connection is gone; it must not return, and no
// request may be sent to the display any more.
int OnConnectionLost(Display* display)
{
    ReportError("X11", "the connection to the display \"%s\" was lost; the program ends",
                display ? DisplayString(display) : "");
    TellMainWindowTheSessionEnds();
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

void WatchForSessionEnd()
{
    if (signalPipe[0] >= 0) return;
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ReportError("Signals", "cannot watch for the session's end (pipe: %s); a drawing open when it ends "
                               "is not kept",
                    std::strerror(errno));
        return;
    }
    Fl::add_fd(signalPipe[0], FL_READ, OnSignalPipe);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : EndingSignals()) {
        // A signal the program was started with ignored (SIGHUP under
        // nohup, SIGINT in a background job) or that a library already
        // handles stays as it is.
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        sigaction(signalNumber, &action, nullptr);
    }
    struct sigaction brokenPipe {};
    brokenPipe.sa_handler = OnBrokenPipe;
    sigemptyset(&brokenPipe.sa_mask);
    brokenPipe.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &brokenPipe, nullptr);
}

void InstallConnectionLossHandler() { XSetIOErrorHandler(OnConnectionLost); }
