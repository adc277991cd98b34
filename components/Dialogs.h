// Modal dialogs of the component layer: the message dialog with its type
// and buttons, and the modal depth that timers consult, so that no timer
// handler runs while a dialog waits for its answer.
#pragma once

#include <initializer_list>
#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };

// Dialog results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Shows `text` (CP932) in a modal box of `type` with `buttons`; the answer
// as a dialog result.
int MessageDlg(const std::string& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons);
// A plain box with OK.
void ShowMessage(const std::string& text);

// How many dialogs are open now.
int ModalDepth();

// Counts a modal interruption for its lifetime (dialogs, and whatever else
// waits for the user inside a handler).
class TModalScope {
public:
    TModalScope();
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;
};
