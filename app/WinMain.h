// The program entry of the game: the application object for the whole run,
// the main window, the crash check with its sleep mode, DirectDraw, the
// music folder, the restart loop of the main scene loop, the orderly end,
// and the program's last-resort handlers (RunProgram.h).
#pragma once

#include "platform/window/Win32Window.h"

using LPSTR = char*;

class CMyApp;

// The instance handle of the program, kept before the application object is
// built; the one application object while it lives (GetMyApp.h is the way
// to it).
extern HINSTANCE g_hInstance;
extern CMyApp* g_pMyApp;

// The entry in the shape of a Windows program entry. Returns 0 when it
// returns at all (an unknown exception passed on with Cancel does not), 1
// when the program folder cannot be named in the game's form (a box says
// so).
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
