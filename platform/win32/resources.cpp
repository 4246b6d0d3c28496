// Icons come from the program's own resources (res/scrivel.rc).

#include "platform/win32/internal.h"

HICON CWinApp::LoadIcon(UINT id) const
{
    // A shared icon: the system keeps it for the life of the process, and
    // picks each image of the group that suits the size it is drawn at.
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0,
                             LR_DEFAULTSIZE | LR_SHARED);
    if (!icon) ReportError("Resources", "there is no icon %u: %s", id, SystemErrorText(GetLastError()).c_str());
    return static_cast<HICON>(icon);
}
