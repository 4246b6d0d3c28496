// Scrivel's resources: the main dialog and the About box templates (sizes in
// dialog units), the string table, icon 128 and the main dialog's keys. The Windows version resource
// is res/scrivel.rc.in; both take the version from the project's VERSION.

#include "res/scrivel_resources.h"

#include "res/icon_pictures.h"
#include "res/resource_ids.h"
#include "res/version.h"

namespace {

// Describes the program's dialogs, strings, icon and keys as constant tables and hands them out as
// one ResourceTable through ScrivelResources. Control and key lists come first, because the dialog
// and accelerator entries refer to them; kResources gathers the finished tables last. Numbers tie
// the entries together: Ctrl+S sends the id of the Save button, and the About box's icon control
// names the icon that kIcons defines.
constexpr DWORD kPushButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;         // 0x50010000
// Has no WS_VISIBLE, so the frame starts hidden. In the main dialog it ends at 66 + 377 = 443 and
// 7 + 277 = 284, a margin of 7 units inside 450 x 291.
constexpr DWORD kHiddenBlackFrame = WS_CHILD | SS_BLACKFRAME;                            // 0x40000007
constexpr DWORD kMainDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                   DS_SETFONT | DS_FIXEDSYS;                              // 0x90C800C8
// The main dialog's style less WS_VISIBLE (0x10000000).
constexpr DWORD kAboutDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                    DS_FIXEDSYS;                                          // 0x80C800C8

// In template order, which is the Tab order.
const DialogControl kMainDialogControls[] = {
    {IDCANCEL, ControlKind::PushButton, "Close", 0, 6, 7, 50, 16, kPushButton},
    {kDrawingAreaPlaceholder, ControlKind::BlackFrame, nullptr, 0, 66, 7, 377, 277, kHiddenBlackFrame},
    {kLineButton, ControlKind::PushButton, "Line", 0, 6, 72, 50, 14, kPushButton},
    {kCircleButton, ControlKind::PushButton, "Circle", 0, 6, 108, 50, 14, kPushButton},
    {kSaveButton, ControlKind::PushButton, "Save", 0, 6, 31, 50, 32, kPushButton},
    {kLineLoopButton, ControlKind::PushButton, "Line Loop", 0, 6, 91, 50, 14, kPushButton},
    {kRectangleButton, ControlKind::PushButton, "Rectangle", 0, 6, 151, 50, 14, kPushButton},
    {kLineStripButton, ControlKind::PushButton, "Line Strip", 0, 6, 133, 50, 14, kPushButton},
    {kRedButton, ControlKind::PushButton, "Red", 0, 6, 178, 50, 14, kPushButton},
    {kYellowButton, ControlKind::PushButton, "yellow", 0, 6, 270, 50, 14, kPushButton},
    {kBlueButton, ControlKind::PushButton, "Blue", 0, 6, 215, 50, 14, kPushButton},
    {kWhiteButton, ControlKind::PushButton, "White", 0, 6, 252, 50, 14, kPushButton},
    {kGreenButton, ControlKind::PushButton, "Green", 0, 6, 197, 50, 14, kPushButton},
    {kOrangeButton, ControlKind::PushButton, "Orange", 0, 6, 234, 50, 14, kPushButton},
};

// The icon and both texts share the id -1, so an id lookup cannot tell them apart; OK has its own.
const DialogControl kAboutDialogControls[] = {
    {-1, ControlKind::Icon, nullptr, kScrivelIcon, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
    {-1, ControlKind::Text, SCRIVEL_ABOUT_VERSION_TEXT, 0, 40, 10, 119, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX},
    {-1, ControlKind::Text, "© 2026 the Scrivel developers", 0, 40, 25, 119, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP},
    {IDOK, ControlKind::DefaultPushButton, "OK", 0, 178, 7, 50, 16,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

// Dialog units derive from the dialog's font, so another face or size here rescales the whole
// layout.
const DialogTemplate kDialogs[] = {
    {kAboutDialogTemplate, "About Scrivel", 0, 0, 235, 55, kAboutDialogStyle, 0, "MS Shell Dlg", 8, 0, 0, 1,
     kAboutDialogControls},
    {kMainDialogTemplate, "Scrivel", 0, 0, 450, 291, kMainDialogStyle, WS_EX_APPWINDOW, "MS Shell Dlg", 8, 0, 0, 1,
     kMainDialogControls},
};

// The ampersand makes the A the entry's mnemonic.
const StringResource kStrings[] = {
    {kAboutMenuString, "&About Scrivel..."},
};

const IconResource kIcons[] = {
    {kScrivelIcon, kScrivelIconImages},
};

// With FVIRTKEY a letter must be uppercase, since virtual-key codes match uppercase ASCII: 'z' is
// 0x7A, the code of F11. Undo and the second redo entry share the key 'Z' and differ only in
// FSHIFT.
const ACCEL kMainDialogKeyList[] = {
    {FVIRTKEY | FCONTROL, 'Z', kUndoCommand},
    {FVIRTKEY | FCONTROL, 'Y', kRedoCommand},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', kRedoCommand},
    {FVIRTKEY, VK_BACK, kDropLastVertexCommand},
    {FVIRTKEY | FCONTROL, 'S', kSaveButton},
};

const AcceleratorResource kAccelerators[] = {
    {kMainDialogKeys, kMainDialogKeyList},
};

const ResourceTable kResources = {kDialogs, kStrings, kIcons, kAccelerators};

}  // namespace

// The table has static storage, so callers may keep the reference but never own it.
const ResourceTable& ScrivelResources() { return kResources; }

const char* ScrivelVersion() { return SCRIVEL_VERSION; }

const char* ScrivelReleaseDate() { return SCRIVEL_RELEASE_DATE; }
