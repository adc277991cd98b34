/*
 * Copies the live mouse state once a frame, so queries made between two UpdateFrame calls agree
 * with each other. The four single-edge queries answer false while the start guard runs; GetEdges
 * and GetReleaseEdges compare the same flags without looking at it.
 */
#include "SvFrameMouse.h"

SvFrameMouse::SvFrameMouse() = default;

void SvFrameMouse::UpdateFrame() {
    // The guard goes from 2 to 1 to 0, so single edges can show from the second update on.
    if (m_startGuard > 0) --m_startGuard;
    m_prevRight = m_frameRight;
    m_prevLeft = m_frameLeft;
    int x = 0;
    int y = 0;
    int buttons = 0;
    // Named with its class to read the live state; the override would return the old snapshot.
    SvMouse::GetState(x, y, buttons);
    m_frameX = x;
    m_frameY = y;
    m_frameButtons = buttons;
    m_frameRight = (buttons & 1) ? 1 : 0;
    m_frameLeft = (buttons & 2) ? 1 : 0;
}

void SvFrameMouse::GetPosition(int& x, int& y) {
    x = m_frameX;
    y = m_frameY;
}

bool SvFrameMouse::IsRightDown() { return m_frameRight != 0; }

bool SvFrameMouse::IsLeftDown() { return m_frameLeft != 0; }

void SvFrameMouse::GetState(int& x, int& y, int& buttons) {
    x = m_frameX;
    y = m_frameY;
    buttons = m_frameButtons;
}

void SvFrameMouse::GetEdges(bool& leftPressed, bool& rightPressed) {
    leftPressed = m_frameLeft && !m_prevLeft;
    rightPressed = m_frameRight && !m_prevRight;
}

void SvFrameMouse::GetReleaseEdges(bool& leftReleased, bool& rightReleased) {
    leftReleased = !m_frameLeft && m_prevLeft;
    rightReleased = !m_frameRight && m_prevRight;
}

bool SvFrameMouse::RightPressed() { return m_startGuard == 0 && m_frameRight && !m_prevRight; }

bool SvFrameMouse::LeftPressed() { return m_startGuard == 0 && m_frameLeft && !m_prevLeft; }

bool SvFrameMouse::RightReleased() { return m_startGuard == 0 && !m_frameRight && m_prevRight; }

bool SvFrameMouse::LeftReleased() { return m_startGuard == 0 && !m_frameLeft && m_prevLeft; }

// With both frames cleared no release edge follows, but a button still held gives a press edge
// after the next update.
void SvFrameMouse::Reset() {
    m_frameLeft = 0;
    m_frameRight = 0;
    m_prevLeft = 0;
    m_prevRight = 0;
}

void SvFrameMouse::SetCursorPos(int x, int y) {
    SvMouse::SetCursorPos(x, y);
    m_frameX = x;
    m_frameY = y;
}

bool SvFrameMouse::IsGuarded() { return m_startGuard != 0; }
