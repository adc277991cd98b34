// Everything the program entry does once the application object exists:
// the main window, the crash check with its sleep mode, DirectDraw, the
// music folder, the restart loop of the main scene loop, the orderly end,
// and the program's last-resort handlers.
#pragma once

#include "ProgramHost.h"

// On any application (the game's through CMyAppHost; tests drive it with a
// scripted one). Returns 0 when it returns at all (an unknown exception
// passed on with Cancel does not).
int RunProgram(ProgramHost& app, int showCommand);

// The main window: caption, system menu and minimise box only.
constexpr DWORD kMainWindowStyle = 0x00CA0000;
extern const char* const kMainWindowCaption;
extern const char* const kSleepModeQuestion;
extern const char* const kSystemErrorFormat;
extern const char* const kUnknownExceptionQuestion;
