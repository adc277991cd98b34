// The mouse seen once a frame: UpdateFrame takes a snapshot of position and
// buttons, and the press and release edges compare it with the previous
// frame's. A start guard hides the edges of the first frames, so a click
// that opened the owner does not act on it.
#pragma once

#include "SvMouse.h"

class SvFrameMouse : public SvMouse {
public:
    SvFrameMouse();

    void GetPosition(int& x, int& y) override;
    bool IsRightDown() override;
    bool IsLeftDown() override;
    void GetState(int& x, int& y, int& buttons) override;
    void GetEdges(bool& leftPressed, bool& rightPressed) override;
    void Reset() override;
    void SetCursorPos(int x, int y) override;

    virtual bool RightPressed();
    virtual bool LeftPressed();
    virtual void GetReleaseEdges(bool& leftReleased, bool& rightReleased);
    virtual bool RightReleased();
    virtual bool LeftReleased();
    // Once a frame, by the owner.
    virtual void UpdateFrame();
    virtual bool IsGuarded();

private:
    std::uint8_t m_frameRight = 0;
    std::uint8_t m_frameLeft = 0;
    std::int32_t m_frameButtons = 0;
    std::int32_t m_frameX = 0;
    std::int32_t m_frameY = 0;
    std::int32_t m_startGuard = 2;
};
