// What the main scene loop needs of the application object: the message
// pump, the restart flag, the frame-skip setting, the back surface, the
// present with its frame wait, and the stop box. The game's application
// answers through an adapter; tests answer with a scripted host.
#pragma once

#include "platform/Win32.h"

class SvDIB;

class MainLoopHost {
public:
    virtual ~MainLoopHost() = default;

    // Takes every queued window message without waiting; true = quit.
    virtual bool PumpMessages() = 0;
    virtual bool IsRestartRequested() = 0;
    virtual void RequestRestart(bool restart) = 0;
    // Logic-only frames per drawn frame; read anew for every frame.
    virtual int GetDrawSkip() = 0;
    // The surface every drawn frame goes to.
    virtual SvDIB* GetBackSurface() = 0;
    // Shows the frame, waits for the frame time, and says whether the next
    // frame is drawn.
    virtual bool Present(bool pauseWhileInactive) = 0;
    // A box owned by the main window that neither counts as a modal loop
    // nor resets the frame timer.
    virtual int ErrorBox(const char* text, UINT flags) = 0;
    virtual void Log(const char* text) = 0;
};
