/*
 * Translates the component layer's message types, buttons and results to and from the platform's
 * message box, and keeps one count of modal waits for the whole process. Both box functions hold a
 * TModalScope across the blocking call, so the count is raised before the box opens and falls
 * again however the function is left.
 */
#include "components/Dialogs.h"

#include <algorithm>

#include "platform/window/Dialog.h"
#include "platform/window/Window.h"

namespace {

// Scopes nest: a box opened while another waits makes this 2, and closing it returns to 1, not 0.
int g_modalDepth = 0;

bool Has(std::initializer_list<TMsgDlgBtn> buttons, TMsgDlgBtn b) {
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

}  // namespace

TModalScope::TModalScope() { ++g_modalDepth; }
TModalScope::~TModalScope() { --g_modalDepth; }

int ModalDepth() { return g_modalDepth; }

int MessageDlg(const std::string& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons) {
    // Combinations not matched below, such as mbYes alone, keep the single OK button.
    UINT flags = MB_OK;
    if (Has(buttons, mbYes) && Has(buttons, mbNo))
        flags = Has(buttons, mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (Has(buttons, mbOK) && Has(buttons, mbCancel))
        flags = MB_OKCANCEL;
    const char* caption = "Information";
    switch (type) {
    case mtWarning:
        flags |= MB_ICONWARNING;
        caption = "Warning";
        break;
    case mtError:
        flags |= MB_ICONERROR;
        caption = "Error";
        break;
    case mtInformation:
        flags |= MB_ICONINFORMATION;
        break;
    case mtConfirmation:
        flags |= MB_ICONQUESTION;
        caption = "Confirm";
        break;
    case mtCustom:
        break;
    }
    TModalScope modal;
    const int answer = MessageBoxA(platform::MainWindow(), text.c_str(), caption, flags);
    switch (answer) {
    case IDOK: return mrOk;
    case IDCANCEL: return mrCancel;
    case IDYES: return mrYes;
    case IDNO: return mrNo;
    default: return mrNone;
    }
}

void ShowMessage(const std::string& text) {
    TModalScope modal;
    MessageBoxA(platform::MainWindow(), text.c_str(), "tovan", MB_OK);
}
