/*
 * Reports elapsed milliseconds as the raw clock's reading minus the one saved at restart.
 */
#include "SvSysTimer.h"

#include "platform/system/Clock.h"

bool SvSysTimer::s_coarse = false;

SvSysTimer::SvSysTimer() { SvSysTimer::Restart(); }

SvSysTimer::~SvSysTimer() = default;

std::uint32_t SvSysTimer::Raw() {
    platform::IClock& c = platform::Clock();
    return s_coarse ? c.CoarseMs() : c.MonotonicMs();
}

void SvSysTimer::Restart() {
    // Probe: does the fine clock move within 4 ms?
    platform::IClock& c = platform::Clock();
    std::uint32_t a = c.MonotonicMs();
    Sleep(4);
    std::uint32_t b = c.MonotonicMs();
    s_coarse = a == b;
    // Read after the probe, so the start comes from the clock just chosen.
    m_start = Raw();
}

std::uint32_t SvSysTimer::Now() {
    // Unsigned subtraction survives a wrap: 5 - 0xFFFFFFFB gives 10.
    m_last = Raw() - m_start;
    return m_last;
}
