// Looking resources up by number in the table the program registered.

#include "platform/afx.h"

namespace {

// Lookups scan one list of the registered table front to back and return pointers into its data;
// starting on this empty table spares them a null check.
const ResourceTable kNoResources = {};
const ResourceTable* registered = &kNoResources;

}  // namespace

// Only the address is kept, so a temporary would leave the lookups dangling.
void AfxSetResourceTable(const ResourceTable& table) { registered = &table; }

const DialogTemplate* FindDialogTemplate(UINT id)
{
    for (const DialogTemplate& dialog : registered->dialogs) {
        // With duplicate numbers the first entry wins.
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

const IconResource* FindIconResource(UINT id)
{
    for (const IconResource& icon : registered->icons) {
        if (icon.id == id) return &icon;
    }
    return nullptr;
}

const char* FindString(UINT id)
{
    for (const StringResource& string : registered->strings) {
        // An entry with null text looks absent to callers.
        if (string.id == id) return string.text;
    }
    return nullptr;
}

const AcceleratorResource* FindAccelerators(UINT id)
{
    for (const AcceleratorResource& table : registered->accelerators) {
        if (table.id == id) return &table;
    }
    return nullptr;
}

BOOL CString::LoadString(UINT id)
{
    const char* text = FindString(id);
    // Leaves the string's old text in place.
    if (!text) return FALSE;
    text_ = text;
    return TRUE;
}
