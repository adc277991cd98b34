// What the front-end scenes need of the application object: its text
// drawing, its input device, its frame timer, its draw-skip setting, its
// music player and its log. The program's host forwards each operation to
// the one application object; tests install a host of their own, so that a
// scene runs without a window, a clock or a sound device.
#pragma once

#include <cstdint>

class SvDIB;
class SvJoyStick;

class SceneHost {
public:
    virtual ~SceneHost();

    // The whole text at (x, y) in the application font at this size and
    // colour, with the given escapement and orientation (tenths of a
    // degree). Returns what the text renderer returns.
    virtual int DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text,
                         int escapement, int orientation) = 0;
    // The application's input device (keyboard and joystick).
    virtual SvJoyStick& GetInputDevice() = 0;
    // The frame timer: reset (the next frame starts now), frame rate (the
    // previous one is returned), and a wait of ms from the current frame's
    // start.
    virtual void ResetFrameTimer() = 0;
    virtual int SetFPS(int fps) = 0;
    virtual bool WaitFrame(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause) = 0;
    // Logic-only frames per drawn frame.
    virtual int GetDrawSkip() = 0;
    // Starts a piece of the music folder.
    virtual bool PlayMIDI(const char* file, bool loop) = 0;
    virtual void Log(const char* text) = 0;
};

// The host scenes use: the one installed with SetSceneHost, else the
// application's. Throws the message text "SceneHost: no application" when
// there is neither.
SceneHost& GetSceneHost();
// Installs a host (null: back to the application's). Tests only.
void SetSceneHost(SceneHost* host);
SceneHost* InstalledSceneHost();
