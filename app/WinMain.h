// The program entry of the game: the application object for the whole run,
// the main window, the crash check with its sleep mode, DirectDraw, the
// music folder, the restart loop of the main scene loop, the orderly end,
// and the program's last-resort handlers.
#pragma once

#include "ProgramHost.h"
#include "platform/window/Win32Window.h"

using LPSTR = char*;

class CMyApp;

// The instance handle of the program, kept before the application object is
// built; the one application object while it lives.
extern HINSTANCE g_hInstance;
extern CMyApp* g_pMyApp;

// Told about the application object right after it is built, and with null
// before it goes: the scene libraries hand it to their scenes.
using ApplicationListener = void (*)(CMyApp* app);
void SetApplicationListener(ApplicationListener listener);

// The entry in the shape of a Windows program entry. Returns 0 when it
// returns at all (an unknown exception passed on with Cancel does not), 1
// when the program folder cannot be named in the game's form (a box says
// so).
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
