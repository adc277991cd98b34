// Changes the display resolution and returns to the desktop's own mode.
#pragma once

#include "platform/window/DisplayModes.h"

class SvDisplayMode {
public:
    SvDisplayMode() = default;
    // Restores the display mode.
    virtual ~SvDisplayMode();
    SvDisplayMode(const SvDisplayMode&) = delete;
    SvDisplayMode& operator=(const SvDisplayMode&) = delete;

    // The first listed mode of exactly this size and depth (0 bits: the
    // current depth) that passes a test change.
    bool Change(int width, int height, int bits);
    // Back to the desktop's mode, when this object changed it.
    bool Restore();

protected:
    bool m_changed = false;
};
