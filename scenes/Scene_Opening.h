// Scene 1, the first scene of every run of the scene loop: over a black
// screen the title line flickers in random colours while nine phrases fly
// in, each within its own window of frames, under the title tune. After 401
// frames, or at once when a button is pressed, it changes to the title
// menu. It runs at 30 frames a second (fewer with draw skipping) and gives
// back the frame rate it found.
#pragma once

#include <cstdint>

#include "app/CScene.h"
#include "engine/SvRandom.h"

class Scene_Opening : public CScene {
public:
    static constexpr int kFirstCount = -22;
    static constexpr int kEndCount = 401;
    static constexpr int kFrameRate = 30;
    // Buttons A, B, Shift, Ctrl and above; not the four directions.
    static constexpr std::int32_t kSkipBits = 0xFFF0;
    static const char* const kTitle;
    static const char* const kMusic;

    Scene_Opening();
    ~Scene_Opening() override;

    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;

    int GetCounter() const { return m_counter; }

private:
    // Gives back the frame rate found at the start, once.
    void RestoreFrameRate();
    void End();

    // Fields in order.
    std::int32_t m_counter = kFirstCount;
    int m_previousFps = 0;
    SvRandom m_random;
    // The kept rate has not been given back yet.
    bool m_rateKept = false;
};
