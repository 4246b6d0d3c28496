// Looking resources up by number in the program's resource table.

#include "platform/afx.h"

const DialogTemplate* FindDialogTemplate(UINT id)
{
    for (const DialogTemplate& dialog : ApplicationResources().dialogs) {
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

const IconResource* FindIconResource(UINT id)
{
    for (const IconResource& icon : ApplicationResources().icons) {
        if (icon.id == id) return &icon;
    }
    return nullptr;
}

const char* FindString(UINT id)
{
    for (const StringResource& string : ApplicationResources().strings) {
        if (string.id == id) return string.text;
    }
    return nullptr;
}

BOOL CString::LoadString(UINT id)
{
    const char* text = FindString(id);
    if (!text) return FALSE;
    text_ = text;
    return TRUE;
}
