// The session's end on Linux. What ends a desktop program without the person
// choosing it arrives here as signals (SIGTERM when the session ends, SIGHUP
// when its terminal goes, SIGINT for Ctrl+C) or as the loss of the X
// connection (the server ended, the connection broke). Each becomes what
// Windows sends when the session ends: WM_QUERYENDSESSION and then
// WM_ENDSESSION(TRUE) to the main window, so the program keeps its work the
// same way on both systems. Then the process ends.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) sigaction(signalNumber, &action, nullptr);
}

void InstallConnectionLossHandler() { XSetIOErrorHandler(OnConnectionLost); }
