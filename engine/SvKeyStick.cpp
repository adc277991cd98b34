#include "SvKeyStick.h"

#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"

namespace {
struct KeyBit {
    int vk;
    int bit;
};
constexpr KeyBit kKeys[] = {
    {VK_RIGHT, SvJoyStick::kRight},   {VK_LEFT, SvJoyStick::kLeft},     {VK_DOWN, SvJoyStick::kDown},
    {VK_UP, SvJoyStick::kUp},         {VK_RETURN, SvJoyStick::kButtonA}, {VK_SPACE, SvJoyStick::kButtonA},
    {'Z', SvJoyStick::kButtonA},      {VK_ESCAPE, SvJoyStick::kButtonB}, {'X', SvJoyStick::kButtonB},
    {VK_SHIFT, SvJoyStick::kButton3}, {VK_CONTROL, SvJoyStick::kButton4},
};
}  // namespace

SvKeyStick::SvKeyStick() {
    // Key events start counting as soon as a device exists.
    platform::InstallKeyStateWatch();
}

int SvKeyStick::GetState() {
    m_heldFromBefore = 0;
    if (!platform::AppActive()) return 0;
    platform::PumpKeyState();
    int state = 0;
    int fresh = 0;
    // One pump, then every key of the same moment is read (no early exit),
    // so each read clears its "pressed since the last read" bit alike.
    for (const KeyBit& k : kKeys) {
        if (platform::TakeKeyState(k.vk) & 0xFF00) {
            state |= k.bit;
            if (!platform::IsHeldFromBefore(k.vk)) fresh |= k.bit;
        }
    }
    const int joystick = SvJoyStick::GetState();
    // A bit held only by keys that answered a box counts as held from before.
    m_heldFromBefore = state & ~fresh & ~joystick;
    return state | joystick;
}
