// The mouse: its buttons as the window's mouse messages report them (a
// message hook that never consumes), and the cursor position in client
// coordinates.
#pragma once

#include <cstdint>

#include "SvMessageHook.h"

class SvMouse : public SvMessageHook {
public:
    SvMouse();

    // Follows the mouse messages; always 0 (the message goes on).
    LRESULT OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The cursor in client coordinates. Outside the client area both button
    // states are cleared, unless buttons are kept outside.
    virtual void GetPosition(int& x, int& y);
    virtual bool IsRightDown();
    virtual bool IsLeftDown();
    // GetPosition, and buttons = 1 (right down) + 2 (left down).
    virtual void GetState(int& x, int& y, int& buttons);
    // Buttons gone down since the previous call.
    virtual void GetEdges(bool& leftPressed, bool& rightPressed);
    virtual void Reset();
    virtual void SetCursorPos(int x, int y);
    virtual void SetKeepButtonsOutside(bool keep);
    virtual ~SvMouse();

protected:
    std::uint8_t m_rightDown = 0;
    std::uint8_t m_leftDown = 0;
    std::uint8_t m_prevRight = 0;
    std::uint8_t m_prevLeft = 0;
    std::uint8_t m_keepButtonsOutside = 0;
};
