// Time sources. Everything that reads or waits on time goes through the
// current clock, so tests can run on a fake one that never blocks.
#pragma once

#include <cstdint>

namespace platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic clock in milliseconds, 32 bits, wrapping.
    virtual std::uint32_t MonotonicMs() = 0;
    // The coarse variant of the monotonic clock (cheaper, a few ms steps).
    virtual std::uint32_t CoarseMs() = 0;
    // Monotonic clock in microseconds, for fine waits.
    virtual std::uint64_t MonotonicUs() = 0;
    // Milliseconds since the machine started, 32 bits, wrapping (GetTickCount).
    virtual std::uint32_t TickCount() = 0;
    // Sleeps until the monotonic clock reaches `deadlineUs` (returns at once
    // when it has passed). A fake clock jumps there instead.
    virtual void SleepUntilUs(std::uint64_t deadlineUs) = 0;
};

IClock& Clock();
IClock& SystemClock();
// Installs a clock (nullptr restores the system clock). Not owned.
void SetClock(IClock* clock);

}  // namespace platform

// Win32-shaped reads of the current clock.
std::uint32_t timeGetTime();
std::uint32_t GetTickCount();
void Sleep(std::uint32_t ms);
