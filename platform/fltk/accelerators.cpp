// A dialog's accelerator table: the toolkit's keys matched against the
// system's virtual-key codes and modifiers, as TranslateAccelerator matches
// them on Windows (the modifiers exactly).

#include <FL/Enumerations.H>

#include "platform/fltk/internal.h"

namespace {

// The virtual-key code of a toolkit key; 0 for a key no table here names.
WORD VirtualKeyOf(int key)
{
    if (key >= 'a' && key <= 'z') return static_cast<WORD>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<WORD>(key);
    if (key == FL_BackSpace) return VK_BACK;
    return 0;
}

BYTE ModifiersOf(int state)
{
    BYTE modifiers = 0;
    if (state & FL_SHIFT) modifiers |= FSHIFT;
    if (state & (FL_CTRL | FL_META)) modifiers |= FCONTROL;
    if (state & FL_ALT) modifiers |= FALT;
    return modifiers;
}

}  // namespace

bool UseAccelerators(HWND dialog, std::span<const ACCEL> keys)
{
    if (!IsLiveWindow(dialog)) {
        ReportError("Dialogs", "LoadAccelTable: the dialog has no window yet");
        return false;
    }
    dialog->accelerators = keys;
    return true;
}

bool SendAcceleratorCommand(HWND dialog, int key, int state)
{
    const WORD virtualKey = VirtualKeyOf(key);
    if (virtualKey == 0) return false;
    const BYTE modifiers = ModifiersOf(state);
    for (const ACCEL& accelerator : dialog->accelerators) {
        const BYTE wanted = static_cast<BYTE>(accelerator.fVirt & (FSHIFT | FCONTROL | FALT));
        if ((accelerator.fVirt & FVIRTKEY) && accelerator.key == virtualKey && wanted == modifiers) {
            SendMessageTo(dialog, WM_COMMAND, MAKEWPARAM(accelerator.cmd, 1), 0);
            return true;
        }
    }
    return false;
}
