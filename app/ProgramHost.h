// What the program entry needs of the application object, beyond what the
// main loop needs: the main window, the settings file, the application's
// boxes, DirectDraw, the music folder, text into the back surface and the
// frame timer. The game's application answers through an adapter; tests
// answer with a scripted host.
#pragma once

#include "MainLoopHost.h"

class ProgramHost : public MainLoopHost {
public:
    // Creates the main window (window creation reads the settings, the
    // system constants and chooses the material folder). Throws what
    // creation throws.
    virtual void CreateMainWindow(DWORD exStyle, DWORD style, const char* caption) = 0;
    virtual HWND GetMainWindow() = 0;
    // Shows the main window with the program's show command and updates it.
    virtual void ShowMainWindow(int showCommand) = 0;
    // Blocks until a window message is queued, a window timer is due or a
    // system event arrives.
    virtual void WaitMessage() = 0;

    // The application's box: counts as a modal loop and resets the frame
    // timer afterwards.
    virtual int MessageBox(const char* text, UINT flags) = 0;

    // Setting.ini through the application's settings file.
    virtual void SetSection(const char* section) = 0;
    virtual int GetInt(const char* key, int def) = 0;
    virtual void WriteInt(const char* key, int value) = 0;

    virtual bool InitDDraw() = 0;
    virtual void ReleaseDDraw() = 0;
    // The music player's folder (a name in the game's form).
    virtual void SetMusicDirectory(const char* folder) = 0;
    virtual void ResetFrameTimer() = 0;

    // The application's text drawing: the whole text at (x, y) in this size
    // and colour.
    virtual void DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text) = 0;
    // Copies the back surface to the main window's client area at (0, 0).
    virtual void DrawBackSurfaceToWindow() = 0;
};
