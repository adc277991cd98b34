/*
 * Finds a joystick, turns its position and buttons into the input mask and derives the newly
 * pressed bits. Detect chooses the device and switches it on; until then GetState yields 0. Update
 * calls the virtual GetState, so a derived device's bits take the same path.
 */
#include "SvJoyStick.h"

#include "platform/window/AppState.h"
#include "platform/window/Joystick.h"

SvJoyStick::SvJoyStick() = default;

SvJoyStick::~SvJoyStick() = default;

bool SvJoyStick::Detect() {
    // Cleared first, so a failed search leaves the joystick off.
    m_enabled = 0;
    if (joyGetNumDevs() == 0) return false;
    // Present unless the read says unplugged.
    JOYINFO info;
    bool first = joyGetPos(JOYSTICKID1, &info) != JOYERR_UNPLUGGED;
    bool second = joyGetPos(JOYSTICKID2, &info) != JOYERR_UNPLUGGED;
    if (!first && !second) return false;
    m_number = first ? 0 : 1;
    m_enabled = 1;
    return true;
}

bool SvJoyStick::TakeEnabled() {
    bool was = m_enabled != 0;
    m_enabled = 0;
    return was;
}

int SvJoyStick::GetState() {
    if (!m_enabled || !platform::AppActive()) return 0;
    UINT id = static_cast<UINT>(m_number);
    JOYINFO info;
    JOYCAPS caps;
    if (joyGetPos(id, &info) != JOYERR_NOERROR) return 0;
    if (joyGetDevCaps(id, &caps, sizeof caps) != JOYERR_NOERROR) return 0;
    int state = 0;
    // Quarter thresholds of each axis range; the offset is unsigned, so a
    // position below the minimum reads as far beyond the maximum.
    UINT xRange = caps.wXmax - caps.wXmin;
    UINT x = info.wXpos - caps.wXmin;
    // With a range of 0 to 65535, left is below 16383 and right above 49151; the centre sets
    // neither.
    if (x < (xRange >> 2)) state |= kLeft;
    if (x > ((xRange * 3) >> 2)) state |= kRight;
    UINT yRange = caps.wYmax - caps.wYmin;
    UINT y = info.wYpos - caps.wYmin;
    if (y < (yRange >> 2)) state |= kUp;
    if (y > ((yRange * 3) >> 2)) state |= kDown;
    // Buttons 1 to 4 move from bits 0 to 3 up to 16, 32, 64 and 128.
    state |= static_cast<int>((info.wButtons & 0x0F) << 4);
    return state;
}

std::int32_t SvJoyStick::Update() {
    std::int32_t state = GetState();
    // Must follow GetState, which may change m_heldFromBefore. Previous 1 and state 17 give
    // pressed 16, packed as 0x00110010.
    std::int32_t pressed = (m_previous ^ state) & state & ~m_heldFromBefore;
    m_previous = state;
    m_packed = static_cast<std::int32_t>((static_cast<std::uint32_t>(state) << 16) | static_cast<std::uint32_t>(pressed));
    return m_packed;
}
