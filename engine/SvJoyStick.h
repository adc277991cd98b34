// The joystick as an input device: the input mask (1 right, 2 left, 4 down,
// 8 up, 16 A, 32 B, 64, 128) from the multimedia joystick reads, packed by
// Update into held bits (upper 16) and bits newly pressed since the
// previous Update of this device (lower 16).
#pragma once

#include <cstdint>

class SvJoyStick {
public:
    enum : int { kRight = 1, kLeft = 2, kDown = 4, kUp = 8, kButtonA = 16, kButtonB = 32, kButton3 = 64, kButton4 = 128 };

    SvJoyStick();
    virtual ~SvJoyStick();
    // 0 when the joystick is off or the application inactive, else its bits.
    virtual int GetState();

    // Switches the joystick on when joystick 0 or 1 is present (0 first).
    bool Detect();
    // The enabled flag, which is then cleared (the joystick is switched off).
    bool TakeEnabled();
    bool IsEnabled() const { return m_enabled != 0; }
    int GetJoystickNumber() const { return m_number; }

    std::int32_t Update();
    std::int32_t GetPacked() const { return m_packed; }

protected:
    // Bits GetState found held only by keys that closed a box or menu: held
    // from before, never newly pressed (set by each GetState).
    int m_heldFromBefore = 0;

private:
    std::uint8_t m_enabled = 0;
    int m_number = 0;
    std::int32_t m_previous = 0;
    std::int32_t m_packed = 0;
};
