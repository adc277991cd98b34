// Whether the desktop's screen saver and display power-off may start while
// the game runs. The game blocks them for players who use only a joystick;
// the system's own notifications of a starting screen saver never reach the
// program here, so this switch is the whole mechanism.
#pragma once

namespace platform {

void SetScreenSaverAllowed(bool allowed);
// The last value set (true until something blocks it).
bool ScreenSaverAllowed();

}  // namespace platform
