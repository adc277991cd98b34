// Draws the menu bar and the open menus of the drawn menu loop into the
// window's overlay: a 32-bit top-down target of the window's own size,
// transparent where nothing is drawn.
#pragma once

#include "platform/graphics/PixelTarget.h"
#include "platform/Win32.h"

namespace platform {

void PaintMenus(const PixelTarget& overlay, HWND hwnd);

}  // namespace platform
