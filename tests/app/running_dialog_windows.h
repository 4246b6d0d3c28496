#pragma once

// Runs Scrivel's main dialog on Windows as the program does, for the tests
// that drive it with real input (tests/app/windows_input.h).

#include <windows.h>

#include <vector>

#include "app/scrivel_dlg.h"
#include "tests/app/windows_input.h"

namespace windows_test {

// Runs the main dialog as the program's main window, with `steps` run from
// its loop. Returns what DoModal returned; a step that never gets ready fails
// the test and ends the dialogs.
INT_PTR RunMainDialog(CScrivelDlg& dialog, std::vector<Step> steps);

// Ready once the dialog is on the screen and takes the keys, as a person waits.
Step WaitUntilShown(CScrivelDlg& dialog);

}  // namespace windows_test
