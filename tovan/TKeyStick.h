// Six buttons from the keyboard, up to three keys each: a button is down
// while any of its keys is held.
#pragma once

#include <array>
#include <cstdint>

#include "tovan/TCustomStick.h"

struct TKeyButton {
    std::array<std::uint16_t, 3> Keys{};  // virtual-key codes, 0 = none
    bool State = false;
};

class TKeyStick : public TCustomStick {
public:
    bool Button(int index) override;
    // Updates every button when the auto-update flag is clear; true.
    bool Update() override;

    // Sets button `index`'s keys.
    void SetKeys(int index, std::uint16_t key1, std::uint16_t key2 = 0, std::uint16_t key3 = 0);

    std::array<TKeyButton, 6> FButtons{};

private:
    void UpdateButton(int index);
};
