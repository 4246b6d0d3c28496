#pragma once

#include "platform/afx.h"

// The application: runs the main dialog modally, then ends the program.
class CScrivelApp : public CWinApp {
public:
    BOOL InitInstance() override;
    // The exit status: 0, or 1 when the main dialog could not run.
    int ExitInstance() override;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Tells that the program cannot start because of `what`, and ends it
    // with status 1.
    void ReportStartFailure(const char* what);

    bool dialogFailed = false;
};
