// Win32-shaped multimedia joystick reads on SDL's joystick API. Joystick id
// n is SDL's device n; axes read 0..65535 with the centre at 32768, and the
// first four buttons are JOY_BUTTON1-4. Tests install a fake driver or use
// SDL's virtual joysticks.
#pragma once

#include "platform/Win32.h"

using MMRESULT = UINT;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;

constexpr UINT JOY_BUTTON1 = 0x0001;
constexpr UINT JOY_BUTTON2 = 0x0002;
constexpr UINT JOY_BUTTON3 = 0x0004;
constexpr UINT JOY_BUTTON4 = 0x0008;

struct JOYINFO {
    UINT wXpos = 0;
    UINT wYpos = 0;
    UINT wZpos = 0;
    UINT wButtons = 0;
};

struct JOYCAPS {
    WORD wMid = 0;
    WORD wPid = 0;
    char szPname[32] = {};
    UINT wXmin = 0;
    UINT wXmax = 0;
    UINT wYmin = 0;
    UINT wYmax = 0;
    UINT wZmin = 0;
    UINT wZmax = 0;
    UINT wNumButtons = 0;
    UINT wPeriodMin = 0;
    UINT wPeriodMax = 0;
};

namespace platform {

class IJoystickDriver {
public:
    virtual ~IJoystickDriver() = default;
    virtual UINT NumDevs() = 0;
    virtual MMRESULT GetPos(UINT id, JOYINFO* info) = 0;
    virtual MMRESULT GetDevCaps(UINT id, JOYCAPS* caps) = 0;
};

// Installs a driver (nullptr: the SDL one). Not owned.
void SetJoystickDriver(IJoystickDriver* driver);

// Closes the joysticks the SDL driver holds open (before SDL shuts down).
void CloseJoysticks();

}  // namespace platform

// How many joystick ids the system serves (0 when it has no joystick support).
UINT joyGetNumDevs();
MMRESULT joyGetPos(UINT id, JOYINFO* info);
MMRESULT joyGetDevCaps(UINT id, JOYCAPS* caps, UINT size);
