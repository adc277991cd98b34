// The screen and the pointer as the form's code sees them: the screen's
// size, the cursor position, the state of a key.
#pragma once

#include "platform/Win32.h"

namespace Screen {
// The size of the screen in its current mode.
int Width();
int Height();
}  // namespace Screen

namespace Mouse {
// The cursor in the main window's client coordinates; false when it lies
// outside the client area (the position is then the last known one).
bool CursorPos(POINT& point);
}  // namespace Mouse

// Whether the key is held now (the high bit of its asynchronous state).
bool KeyHeld(int vk);
