#include "SvAppTimeEx.h"

#include <algorithm>

#include "SvApp.h"
#include "platform/system/Clock.h"
#include "platform/window/Messages.h"

namespace {
// The last stretch before a deadline is polled, not slept, for accuracy.
constexpr std::uint64_t kPollUs = 200;
}  // namespace

SvAppTimeEx::SvAppTimeEx() {
    m_reset = false;
    m_target = 0;
    m_index = 0;
    m_skipMode = true;
    SetFPS(10);
}

SvAppTimeEx::~SvAppTimeEx() = default;

int SvAppTimeEx::SetFPS(int n) {
    n = std::clamp(n, 1, kMaxFps);
    int step = 100000 / n + 1;  // hundredths of a millisecond, rounded up
    int acc = 0;
    for (int i = 0; acc < 99901 && i < kMaxFps; ++i) {
        m_table[i] = static_cast<std::int16_t>((acc + step) / 100 - acc / 100);
        acc += step;
    }
    int old = m_fps;
    m_fps = n;
    m_index = 0;
    return old;
}

void SvAppTimeEx::Reset() {
    m_target = Now();
    m_lastDrawn = m_target;
    m_reset = true;
}

void SvAppTimeEx::SleepToward(std::uint64_t nowUs, std::uint32_t left, std::uint64_t& lastUs) {
    // The frame wait sleeps to an absolute deadline until shortly before it
    // and polls the rest, instead of polling the whole frame: a busy loop
    // would keep a core at full load. Window timers due earlier and posted
    // messages (a close request, a termination signal) wake it.
    std::uint64_t deadline = (nowUs / 1000 + left) * 1000;
    if (deadline > nowUs + kPollUs) {
        platform::WaitMessageUntilUs(deadline - kPollUs);
    } else if (nowUs == lastUs) {
        platform::Clock().SleepUntilUs(deadline);  // a clock that moves only when slept on
    }
    lastUs = nowUs;
}

bool SvAppTimeEx::WaitUntil(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause) {
    std::uint32_t begin = Now();
    std::uint32_t end = begin + ms;
    m_target = end;
    if (end < begin) throw static_cast<const char*>("SvAppTimeEx:time Overflow/dword");
    std::uint64_t lastUs = 0;
    for (;;) {
        if (SvApp::PumpMessages()) return true;
        if (pauseWhileInactive && !SvApp::IsActive()) {
            while (!SvApp::IsActive() && !SvApp::IsQuitting()) {
                WaitMessage();
                if (SvApp::PumpMessages()) return true;
            }
            if (resetAfterPause) Reset();
        }
        // One reading of the clock decides both whether the wait is over
        // and how long to sleep: read twice, a millisecond passing between
        // the two would make the time left wrap to 49.7 days. The fine
        // clock is read first, so the deadline is never past the end.
        const std::uint64_t nowUs = platform::Clock().MonotonicUs();
        const std::uint32_t now = Now();
        if (now >= end) return false;
        SleepToward(nowUs, end - now, lastUs);
    }
}

bool SvAppTimeEx::Wait(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause) {
    std::uint32_t oldTarget = m_target;
    std::uint32_t elapsed = Now() - oldTarget;
    std::uint32_t remaining = ms >= elapsed ? ms - elapsed : 0;
    m_reset = false;
    WaitUntil(remaining, pauseWhileInactive, resetAfterPause);
    // The next frame starts at the nominal end of this one, not when the
    // wait ended, so no drift accumulates; after a reset it starts there.
    if (!m_reset) m_target = oldTarget + ms;
    return remaining > 0;
}

bool SvAppTimeEx::FrameWait(bool pauseWhileInactive) {
    std::uint32_t ms = static_cast<std::uint32_t>(m_table[m_index]);
    bool onTime;
    if (m_skipMode) {
        onTime = Now() < m_target + 2 * ms;  // judged before the wait
        Wait(ms, pauseWhileInactive, true);
    } else {
        onTime = Wait(ms, pauseWhileInactive, true);
    }
    bool draw = onTime;
    if (!onTime && m_target - m_lastDrawn <= 1000) {
        draw = false;
    } else {
        draw = true;
        m_lastDrawn = m_target;
    }
    if (++m_index >= m_fps) {
        m_index = 0;
        m_drawnLast = m_drawnThis;
        m_skippedLast = m_skippedThis;
        m_drawnThis = 0;
        m_skippedThis = 0;
    }
    if (draw) ++m_drawnThis;
    else ++m_skippedThis;
    return draw;
}
