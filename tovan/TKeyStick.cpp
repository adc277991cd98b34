/*
 * Polls up to three keys for each of six buttons and keeps the result in State, refreshed by
 * Button when FAutoUpdate is set and by Update when it is clear.
 */
#include "tovan/TKeyStick.h"

#include "platform/window/KeyState.h"

void TKeyStick::SetKeys(int index, std::uint16_t key1, std::uint16_t key2, std::uint16_t key3) {
    if (index < 0 || index >= 6) return;
    FButtons[static_cast<std::size_t>(index)].Keys = {key1, key2, key3};
}

void TKeyStick::UpdateButton(int index) {
    TKeyButton& button = FButtons[static_cast<std::size_t>(index)];
    button.State = false;
    for (std::uint16_t key : button.Keys) {
        if (key == 0) continue;
        // The high bit means the key is down now; the mask drops the low bit.
        if (GetAsyncKeyState(key) & 0x8000) {
            button.State = true;
            break;
        }
    }
}

bool TKeyStick::Button(int index) {
    if (index < 0 || index >= 6) return false;
    if (FAutoUpdate) UpdateButton(index);
    return FButtons[static_cast<std::size_t>(index)].State;
}

bool TKeyStick::Update() {
    if (!FAutoUpdate)
        for (int i = 0; i < 6; ++i) UpdateButton(i);
    return true;
}
