// A dialog's accelerator table. The system runs a modal dialog's loop
// itself, so the table is applied where that loop lets a program look at
// each message first: the message filter hook, which IsDialogMessage calls
// with MSGF_DIALOGBOX before it handles a message. A key down in the dialog
// or any of its controls then goes through TranslateAccelerator, which sends
// the command as WM_COMMAND with code 1.

#include <vector>

#include "platform/win32/internal.h"

namespace {

struct DialogAccelerators {
    HWND dialog;
    HACCEL table;
};

std::vector<DialogAccelerators> tables;
HHOOK filterHook = nullptr;

bool IsInDialog(HWND window, HWND dialog) { return window == dialog || IsChild(dialog, window); }

LRESULT CALLBACK FilterDialogMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX) {
        MSG* message = reinterpret_cast<MSG*>(lParam);
        if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) {
            for (const DialogAccelerators& entry : tables) {
                // A dialog under a modal window is disabled, and takes no keys.
                if (!IsWindow(entry.dialog) || !IsWindowEnabled(entry.dialog)) continue;
                if (!IsInDialog(message->hwnd, entry.dialog)) continue;
                if (TranslateAcceleratorW(entry.dialog, entry.table, message)) return 1;
            }
        }
    }
    return CallNextHookEx(filterHook, code, wParam, lParam);
}

}  // namespace

bool UseAccelerators(HWND dialog, std::span<const ACCEL> keys)
{
    std::vector<ACCEL> copy(keys.begin(), keys.end());
    HACCEL table = CreateAcceleratorTableW(copy.data(), static_cast<int>(copy.size()));
    if (!table) {
        ReportError("Dialogs", "LoadAccelTable: CreateAcceleratorTable failed: %s",
                    SystemErrorText(GetLastError()).c_str());
        return false;
    }
    if (!filterHook) {
        filterHook = SetWindowsHookExW(WH_MSGFILTER, &FilterDialogMessage, nullptr, GetCurrentThreadId());
        if (!filterHook) {
            ReportError("Dialogs", "LoadAccelTable: SetWindowsHookEx(WH_MSGFILTER) failed: %s",
                        SystemErrorText(GetLastError()).c_str());
            DestroyAcceleratorTable(table);
            return false;
        }
    }
    tables.push_back({dialog, table});
    return true;
}
