#pragma once

#include <span>

#include "platform/windows_api.h"

// ---------------------------------------------------------------------------
// Resources. A program registers its resource table with the layer
// (Scrivel's is in res/) before it makes its first window, and the layer looks
// things up in it by number.

enum class ControlKind {
    PushButton,         // BS_PUSHBUTTON
    DefaultPushButton,  // BS_DEFPUSHBUTTON
    BlackFrame,         // SS_BLACKFRAME
    Icon,               // SS_ICON: shows icon `iconId`
    Text,               // left-aligned static text
};

struct DialogControl {
    int id;            // -1 for none
    ControlKind kind;
    const char* text;  // label or text; nullptr for none
    UINT iconId;       // for ControlKind::Icon
    short x, y, cx, cy;  // dialog units, relative to the client area
    DWORD style;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    short x, y, cx, cy;  // dialog units; cx, cy is the client area's size
    DWORD style;
    DWORD exStyle;
    const char* fontName;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::span<const DialogControl> controls;  // template order, which is also Tab order
};

struct StringResource {
    UINT id;
    const char* text;
};

struct IconImage {
    int size;                 // width and height in pixels
    const char* const* xpm;   // the picture as XPM text
};

struct IconResource {
    UINT id;
    std::span<const IconImage> images;
};

// Keys that send commands to a dialog (see CDialog::LoadAccelTable), in the
// system's form: FVIRTKEY with the modifiers, a virtual-key code ('A' to 'Z'
// for the letters), the command.
struct AcceleratorResource {
    UINT id;
    std::span<const ACCEL> keys;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
    std::span<const AcceleratorResource> accelerators;
};

// Makes `table` the program's resources: every lookup from here on is in it.
// The table must last as long as the program. Before any is registered,
// nothing is found.
void AfxSetResourceTable(const ResourceTable& table);
// Lookups in the registered table; nullptr when it has no such resource.
const DialogTemplate* FindDialogTemplate(UINT id);
const IconResource* FindIconResource(UINT id);
const char* FindString(UINT id);  // nullptr if absent
const AcceleratorResource* FindAccelerators(UINT id);
