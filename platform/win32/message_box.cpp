// The message box: the system's own, owned by the modal dialog running (else
// the main window) and titled with the main window's caption.

#include <vector>

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

namespace {

std::wstring CaptionOf(HWND window)
{
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Without a main window, the program's file name titles the box.
std::wstring ProgramName()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

}  // namespace

int AfxMessageBox(const char* text, UINT type)
{
    HWND owner = ModalOwner(nullptr, nullptr);
    // Titled with the main window's caption, the program's name, whichever
    // window owns it.
    HWND main = ModalOwner(nullptr, MainWindow());
    const std::wstring caption = main ? CaptionOf(main) : ProgramName();
    // A quit message already posted (the main window is gone, and the
    // program tells why it ends) would end the box's loop before anyone saw
    // it: it is taken out for the box's time and posted again after.
    MSG quit;
    const bool quitting = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    const int result = MessageBoxW(owner, Widen(text).c_str(), caption.c_str(), type);
    if (quitting) PostQuitMessage(static_cast<int>(quit.wParam));
    return result;
}
