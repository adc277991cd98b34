// The boxes of a run that nobody sees (SDL's dummy or offscreen video
// driver: CI, tests, a session without display): each box is written to
// standard error as "[caption] text" and answered with its default button,
// so that the program never waits for an answer nobody can give.
#pragma once

#include "platform/window/Dialog.h"

class HeadlessDialogs : public platform::IDialogService {
public:
    int Show(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;
};
