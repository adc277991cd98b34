// A millisecond clock measuring from its own (re)start. A probe at each
// restart picks the raw clock: the fine monotonic clock normally, its
// coarse variant when the fine one is found standing still.
#pragma once

#include <cstdint>

class SvSysTimer {
public:
    // Restarts.
    SvSysTimer();
    virtual ~SvSysTimer();
    SvSysTimer(const SvSysTimer&) = delete;
    SvSysTimer& operator=(const SvSysTimer&) = delete;

    virtual void Restart();
    virtual void Reserved() {}

    // Milliseconds since the restart (wraps after about 49.7 days).
    std::uint32_t Now();

    // Whether the probe chose the coarse clock (program-wide).
    static bool UsesCoarseClock() { return s_coarse; }

protected:
    static std::uint32_t Raw();

    std::uint32_t m_start = 0;
    std::uint32_t m_last = 0;

private:
    static bool s_coarse;
};
