// Message boxes. Game code calls MessageBoxA as it would on Windows; the
// box is shown by the current dialog service, which tests replace with a
// recorder that answers from a script.
#pragma once

#include <string>

#include "platform/Win32.h"

namespace platform {

class IDialogService {
public:
    virtual ~IDialogService() = default;
    // text and caption are CP932. Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int Show(HWND owner, const std::string& text, const std::string& caption, UINT flags) = 0;
};

// The service in use; the system's own box unless one was installed.
IDialogService& Dialogs();
// Installs a service (nullptr restores the system's own). Not owned.
void SetDialogService(IDialogService* service);

// The button a box answers with when nobody can answer it: the one the
// flags name as default, else the first.
int DefaultButton(UINT flags);

// The system's own box: an SDL message box, or standard error when there is
// no display.
IDialogService& SystemDialogs();

}  // namespace platform

// A box given no caption shows the system's default caption "エラー".
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags);
