// Paces the main loop: a frame rate held as a table of per-frame durations
// summing to one second, waits from one frame's nominal end to the next
// without drift, pauses while the application is inactive, and decides for
// each frame whether it is drawn or skipped.
#pragma once

#include <cstdint>

#include "SvSysTimer.h"

class SvAppTimeEx : public SvSysTimer {
public:
    static constexpr int kMaxFps = 120;

    SvAppTimeEx();
    ~SvAppTimeEx() override;

    // Returns the previous rate; n is clamped to 1..120.
    int SetFPS(int n);
    int GetFPS() const { return m_fps; }
    // Frames drawn in the last completed cycle (fps frames).
    int GetDrawnFps() const { return m_drawnLast; }
    int GetSkippedFps() const { return m_skippedLast; }
    // The frame after a modal pause starts now: lost time is not caught up.
    void Reset();
    // Waits ms; true when the program was asked to quit meanwhile.
    bool WaitUntil(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause);
    // Waits until ms after the current frame's nominal start; true when
    // there was time left (the frame was on time).
    bool Wait(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause);
    // Once per presented frame; true when the next frame is to be drawn.
    bool FrameWait(bool pauseWhileInactive);

    int FrameMs(int index) const { return index >= 0 && index < kMaxFps ? m_table[index] : 0; }
    std::uint32_t GetTarget() const { return m_target; }

private:
    // Sleeps toward a deadline `left` ms after the clock read nowUs, waking
    // for window timers and posted messages.
    void SleepToward(std::uint64_t nowUs, std::uint32_t left, std::uint64_t& lastUs);

    bool m_reset = false;
    std::uint32_t m_target = 0;
    std::uint32_t m_lastDrawn = 0;
    bool m_skipMode = true;
    int m_fps = 0;
    std::int16_t m_table[kMaxFps] = {};
    int m_index = 0;
    int m_drawnLast = 0;
    int m_drawnThis = 0;
    int m_skippedLast = 0;
    int m_skippedThis = 0;
};
