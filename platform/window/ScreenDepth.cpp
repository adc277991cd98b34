/*
 * Reads the current mode's depth, treating a reported zero like a failed query.
 */
#include "platform/window/ScreenDepth.h"

#include "platform/window/DisplayModes.h"

namespace platform {

int ScreenBitsPerPixel() {
    DEVMODEA mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) || mode.dmBitsPerPel == 0) return 32;
    return static_cast<int>(mode.dmBitsPerPel);
}

}  // namespace platform
