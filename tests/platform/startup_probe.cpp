// A program on the platform's start-up: its application object says what
// the start-up calls, and its exit code comes from ExitInstance.

#include <cstdio>

#include "platform/afx.h"

namespace {

class ProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        std::printf("InitInstance, main window %s\n", m_pMainWnd ? "set" : "none");
        return FALSE;
    }
    int ExitInstance() override
    {
        std::printf("ExitInstance\n");
        return 7;
    }
};

ProbeApp theApp;

}  // namespace
