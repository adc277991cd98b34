// The scene host of the program: every operation goes to the one
// application object (its text drawing, key device, frame timer, draw-skip
// setting, music player and log).
#pragma once

#include "SceneHost.h"

class CMyApp;

class CMyAppSceneHost : public SceneHost {
public:
    explicit CMyAppSceneHost(CMyApp& app) : m_app(app) {}

    int DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text,
                 int escapement, int orientation) override;
    SvJoyStick& GetInputDevice() override;
    void ResetFrameTimer() override;
    int SetFPS(int fps) override;
    bool WaitFrame(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause) override;
    int GetDrawSkip() override;
    bool PlayMIDI(const char* file, bool loop) override;
    void Log(const char* text) override;

private:
    CMyApp& m_app;
};

// The program entry hands the application object to the scenes right after
// building it (null when it goes): GetSceneHost then answers with a host on
// it, unless a test installed its own.
void SetSceneApplication(CMyApp* app);
// The host SetSceneApplication made, or null.
SceneHost* ApplicationSceneHost();
