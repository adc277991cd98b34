// The mouse cursor in client coordinates of the 640x480 picture, through the
// same mapping as the message pump (scaling, letterbox bands, a shown menu
// bar), so positions read here agree with those of the mouse messages.
#pragma once

#include "platform/Win32.h"

namespace platform {

// The cursor's client position. False when it lies outside the client
// area: outside the window, on a letterbox band or on the menu bar.
bool GetCursorClientPos(POINT& client);

// Moves the cursor to a client position of the main window.
void SetCursorClientPos(POINT client);

}  // namespace platform
