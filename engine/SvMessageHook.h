// An object that sees window messages before the application's window
// procedure does. A nonzero answer consumes the message.
#pragma once

#include "platform/Win32.h"

class SvMessageHook {
public:
    virtual LRESULT OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    // Hooks are owned and deleted through their own classes, never through
    // this interface.
    ~SvMessageHook() = default;
};
