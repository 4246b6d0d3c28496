#pragma once

#include "platform/afx.h"

// The application: runs the main dialog modally, then ends the program.
class CScrivelApp : public CWinApp {
public:
    // Answers --help, --version and what it does not understand without a
    // window (see app/command_line.h); with no arguments, goes on.
    BOOL InitApplication() override;
    BOOL InitInstance() override;
    // The exit status: 0; 1 when the main dialog could not run; 2 when the
    // command line was not understood.
    int ExitInstance() override;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Tells that the program cannot start because of `what`, and ends it
    // with status 1.
    void ReportStartFailure(const char* what);

    int exitStatus = 0;
};
