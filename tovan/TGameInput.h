// The game's six buttons from a joystick or one of three keyboard layouts,
// behind one device that is replaced when the input mode changes.
#pragma once

#include <memory>

#include "components/TComponent.h"
#include "platform/Win32.h"
#include "tovan/TCustomStick.h"

enum TInputMode { imJoyStick1, imJoyStick2, imKeyBoard, imKeyLeft, imKeyRight };

class TGameInput : public TComponent {
public:
    explicit TGameInput(TComponent* AOwner = nullptr);

    bool Button(int index);
    // -1 left (or up), +1 right (or down), 0 for neither or both.
    int AxisX();
    int AxisY();
    void GetAxes(POINT& axes);

    TInputMode InputMode() const { return FInputMode; }
    void SetInputMode(TInputMode mode);
    bool AutoUpdate() const { return FDevice->FAutoUpdate; }
    void SetAutoUpdate(bool value) { FDevice->FAutoUpdate = value; }
    // The device, for reading all buttons at one moment (Update).
    TCustomStick& Device() { return *FDevice; }

private:
    TInputMode FInputMode = imJoyStick1;
    std::unique_ptr<TCustomStick> FDevice;
};
