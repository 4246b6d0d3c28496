#pragma once

#include "platform/platform.h"

// The application: runs the main dialog modally, then ends the program.
class CScrivelApp : public CWinApp {
public:
    BOOL InitInstance() override;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
