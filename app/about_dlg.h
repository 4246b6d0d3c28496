#pragma once

#include "platform/afx.h"

// The About box: icon, name and version, copyright, and OK.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()
};
