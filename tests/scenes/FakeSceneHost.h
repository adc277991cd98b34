// A scene host for tests: records every text drawn, the frame-timer calls,
// the music started and the log; its input device plays back a scripted
// key mask through the real packing of held and newly pressed bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SvJoyStick.h"
#include "scenes/SceneHost.h"

namespace scenetest {

class ScriptedStick : public SvJoyStick {
public:
    int GetState() override { return held; }
    int held = 0;
};

struct DrawnText {
    SvDIB* target;
    int x, y, size, red, green, blue;
    std::string text;
    int escapement, orientation;
};

class FakeSceneHost : public SceneHost {
public:
    FakeSceneHost() : m_previous(InstalledSceneHost()) { SetSceneHost(this); }
    ~FakeSceneHost() override { SetSceneHost(m_previous); }

    int DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text,
                 int escapement, int orientation) override {
        texts.push_back({target, x, y, size, red, green, blue, text, escapement, orientation});
        return 1;
    }
    SvJoyStick& GetInputDevice() override { return stick; }
    void ResetFrameTimer() override { ++resets; }
    int SetFPS(int n) override {
        const int old = fps;
        fps = n;
        return old;
    }
    bool WaitFrame(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause) override {
        waits.push_back({ms, pauseWhileInactive, resetAfterPause});
        return true;
    }
    int GetDrawSkip() override { return drawSkip; }
    bool PlayMIDI(const char* file, bool loop) override {
        music.push_back(file);
        musicLoops = loop;
        return true;
    }
    void Log(const char* text) override { log.push_back(text); }

    struct WaitCall {
        std::uint32_t ms;
        bool pause, reset;
    };

    ScriptedStick stick;
    std::vector<DrawnText> texts;
    std::vector<WaitCall> waits;
    std::vector<std::string> music;
    std::vector<std::string> log;
    bool musicLoops = false;
    int resets = 0;
    int fps = 35;
    int drawSkip = 0;

private:
    SceneHost* m_previous;
};

}  // namespace scenetest
