// Six buttons from a joystick: the thirds of each axis give the four
// directions, its first two buttons A and B. A joystick that cannot be read
// has no button down.
#pragma once

#include <cstdint>

#include "tovan/TCustomStick.h"

class TJoyStick : public TCustomStick {
public:
    explicit TJoyStick(unsigned id) : FId(id) {}

    bool Button(int index) override;
    // Reads the position and buttons (the capabilities first, until they
    // have been read once); true when the read succeeded.
    bool Update() override;

    unsigned FId;
    bool FCapsRead = false;
    std::int64_t FLeft = 0, FRight = 0, FUpper = 0, FLower = 0;
    std::int64_t FX = 0, FY = 0;
    std::uint32_t FButtons = 0;

private:
    void ReadCaps();
};
