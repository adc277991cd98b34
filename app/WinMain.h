// The program entry of the game: the application object for the whole run,
// the main window, the crash check with its sleep mode, DirectDraw, the
// music folder, the restart loop of the main scene loop, the orderly end,
// and the program's last-resort handlers.
#pragma once

#include "ProgramHost.h"
#include "platform/Win32Window.h"

using LPSTR = char*;

// The entry in the shape of a Windows program entry. Returns 0 when it
// returns at all (an unknown exception passed on with Cancel does not).
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Everything WinMain does once the application object exists, on any
// application (tests drive it with a scripted one).
int RunProgram(ProgramHost& app, int showCommand);

// The main window: caption, system menu and minimise box only.
constexpr DWORD kMainWindowStyle = 0x00CA0000;
extern const char* const kMainWindowCaption;
extern const char* const kSleepModeQuestion;
extern const char* const kSystemErrorFormat;
extern const char* const kUnknownExceptionQuestion;
