// Application-wide flags that platform services and input devices read.
#pragma once

namespace platform {

// Whether the application is the active one (WM_ACTIVATEAPP). Input reads 0
// while it is not.
bool AppActive();
void SetAppActive(bool active);

// Set when the program must end without asking (a termination signal).
bool QuitRequested();
void SetQuitRequested(bool quit);

}  // namespace platform
