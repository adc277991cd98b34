/*
 * Turns an input mode into one device, a joystick or a keyboard with its keys bound to button
 * numbers, and answers button and axis questions from it. Buttons 0 to 3 are left, up, right and
 * down in that order, which the axis methods rely on. The constructor selects the keyboard mode
 * first, so a device exists before anything is asked of it.
 */
#include "tovan/TGameInput.h"

#include "tovan/TJoyStick.h"
#include "tovan/TKeyStick.h"

namespace {

std::unique_ptr<TCustomStick> MakeDevice(TInputMode mode) {
    if (mode == imJoyStick1) return std::make_unique<TJoyStick>(0);
    if (mode == imJoyStick2) return std::make_unique<TJoyStick>(1);
    auto keys = std::make_unique<TKeyStick>();
    if (mode == imKeyLeft) {
        keys->SetKeys(0, 'S');
        keys->SetKeys(1, 'E');
        keys->SetKeys(2, 'F');
        keys->SetKeys(3, 'C');
        keys->SetKeys(4, 'Z');
        keys->SetKeys(5, 'X');
        return keys;
    }
    keys->SetKeys(0, VK_LEFT, VK_NUMPAD4);
    keys->SetKeys(1, VK_UP, VK_NUMPAD8);
    keys->SetKeys(2, VK_RIGHT, VK_NUMPAD6);
    keys->SetKeys(3, VK_DOWN, VK_NUMPAD2);
    if (mode == imKeyRight) {
        keys->SetKeys(4, VK_NUMPAD0, VK_SPACE);
        keys->SetKeys(5, VK_NUMPAD1, VK_RETURN);
    } else {
        keys->SetKeys(4, 'Z', VK_SPACE);
        keys->SetKeys(5, 'X', VK_RETURN);
    }
    return keys;
}

}  // namespace

TGameInput::TGameInput(TComponent* AOwner) : TComponent(AOwner) {
    SetInputMode(imKeyBoard);
    SetAutoUpdate(true);
}

void TGameInput::SetInputMode(TInputMode mode) {
    if (FDevice && mode == FInputMode) return;
    // The setting lives in the device, so it is carried over by hand when the device is replaced.
    const bool autoUpdate = FDevice ? FDevice->FAutoUpdate : false;
    FDevice.reset();
    FDevice = MakeDevice(mode);
    FInputMode = mode;
    FDevice->FAutoUpdate = autoUpdate;
}

bool TGameInput::Button(int index) { return FDevice->Button(index); }

int TGameInput::AxisX() {
    const bool left = Button(0), right = Button(2);
    // Opposite directions held together cancel to 0, just like neither.
    return left == right ? 0 : left ? -1 : 1;
}

int TGameInput::AxisY() {
    const bool up = Button(1), down = Button(3);
    return up == down ? 0 : up ? -1 : 1;
}

void TGameInput::GetAxes(POINT& axes) {
    axes.x = AxisX();
    axes.y = AxisY();
}
