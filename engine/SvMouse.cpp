#include "SvMouse.h"

#include "platform/window/Cursor.h"
#include "platform/window/KeyState.h"

SvMouse::SvMouse() { platform::InstallKeyStateWatch(); }

SvMouse::~SvMouse() = default;

LRESULT SvMouse::OnWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_MOUSEMOVE:
        m_leftDown = (wParam & MK_LBUTTON) ? 1 : 0;
        m_rightDown = (wParam & MK_RBUTTON) ? 1 : 0;
        break;
    case WM_LBUTTONDOWN: m_leftDown = 1; break;
    case WM_LBUTTONUP: m_leftDown = 0; break;
    case WM_RBUTTONDOWN: m_rightDown = 1; break;
    case WM_RBUTTONUP: m_rightDown = 0; break;
    default: break;
    }
    return 0;
}

void SvMouse::GetPosition(int& x, int& y) {
    POINT p;
    bool inside = platform::GetCursorClientPos(p);
    x = p.x;
    y = p.y;
    // A button let go outside the window sends no message here, so a
    // cursor outside must not keep a button held.
    if (!inside && !m_keepButtonsOutside) {
        m_leftDown = 0;
        m_rightDown = 0;
    }
}

bool SvMouse::IsRightDown() { return m_rightDown != 0; }

bool SvMouse::IsLeftDown() { return m_leftDown != 0; }

void SvMouse::GetState(int& x, int& y, int& buttons) {
    // The cursor itself, also for a frame mouse taking its snapshot (its
    // own GetPosition gives the snapshot).
    SvMouse::GetPosition(x, y);
    buttons = (m_rightDown ? 1 : 0) + (m_leftDown ? 2 : 0);
}

void SvMouse::GetEdges(bool& leftPressed, bool& rightPressed) {
    leftPressed = m_leftDown && !m_prevLeft;
    rightPressed = m_rightDown && !m_prevRight;
    m_prevLeft = m_leftDown;
    m_prevRight = m_rightDown;
}

void SvMouse::Reset() {
    m_prevLeft = 0;
    m_prevRight = 0;
}

void SvMouse::SetCursorPos(int x, int y) { platform::SetCursorClientPos(POINT{x, y}); }

void SvMouse::SetKeepButtonsOutside(bool keep) { m_keepButtonsOutside = keep ? 1 : 0; }
