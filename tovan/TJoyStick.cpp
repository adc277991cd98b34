/*
 * Turns joystick readings into four directions and two buttons: Update stores a position, and
 * Button compares it with limits that ReadCaps set a third in from each end of an axis.
 */
#include "tovan/TJoyStick.h"

#include "platform/window/Joystick.h"

void TJoyStick::ReadCaps() {
    JOYCAPS caps{};
    if (joyGetDevCaps(FId, &caps, sizeof caps) != JOYERR_NOERROR) return;
    const std::int64_t xmin = caps.wXmin, xmax = caps.wXmax, ymin = caps.wYmin, ymax = caps.wYmax;
    // For a range of 0 to 65535 the limits are 21845 and 43690; positions from one to the other,
    // both included, press neither direction.
    FLeft = xmin + (xmax - xmin) / 3;
    FRight = xmax - (xmax - xmin) / 3;
    FUpper = ymin + (ymax - ymin) / 3;
    FLower = ymax - (ymax - ymin) / 3;
    FCapsRead = true;
}

bool TJoyStick::Update() {
    if (!FCapsRead) ReadCaps();
    JOYINFO info{};
    if (!FCapsRead || joyGetPos(FId, &info) != JOYERR_NOERROR) {
        // Nothing held while the joystick cannot be read.
        FX = (FLeft + FRight) / 2;
        FY = (FUpper + FLower) / 2;
        FButtons = 0;
        return false;
    }
    FX = info.wXpos;
    FY = info.wYpos;
    FButtons = info.wButtons;
    return true;
}

bool TJoyStick::Button(int index) {
    if (FAutoUpdate) Update();
    if (!FCapsRead) return false;
    switch (index) {
    case 0: return FX < FLeft;
    case 1: return FY < FUpper;
    case 2: return FX > FRight;
    case 3: return FY > FLower;
    case 4: return (FButtons & 1) != 0;
    case 5: return (FButtons & 2) != 0;
    default: return false;
    }
}
