// The keyboard as an input device, with the joystick's bits added: the
// application's one device for the input mask.
#pragma once

#include "SvJoyStick.h"

class SvKeyStick : public SvJoyStick {
public:
    SvKeyStick();
    // 0 while the application is inactive; else the keys held (cursor keys,
    // Enter/Space/Z, Esc/X, Shift, Ctrl) ORed with the joystick.
    int GetState() override;
};
