// Switches the screen to a given width, height and colour depth and back.
// The settings at first use are the ones it returns to.
#pragma once

#include "components/TComponent.h"

class TChangeDisplay : public TComponent {
public:
    explicit TChangeDisplay(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    // Saves the screen's size and depth as they are now.
    void ReadDisplaySettings();
    // Changes to the last offered mode of this size and depth (0: the saved
    // depth) that passes a test change; false when none does.
    bool ChangeDisplayMode(int width, int height, int depth);
    // Back to the saved settings after a change; false when there was none
    // or it failed.
    bool RestoreDisplayMode();

    int FWidth = 0;
    int FHeight = 0;
    int FDepth = 0;
    bool FSettingsRead = false;
    bool FChanged = false;
};
