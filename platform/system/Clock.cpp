/*
 * Reads the system clocks and sleeps on the monotonic one behind a replaceable IClock. The
 * Win32-shaped functions at the end go through Clock(), so an installed clock governs both reading
 * and waiting.
 */
#include "platform/system/Clock.h"

#include <ctime>
#include <cerrno>

namespace platform {
namespace {

std::uint64_t ReadUs(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

class RealClock : public IClock {
public:
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days; unsigned
    // subtraction still gives correct shorter intervals.
    std::uint32_t MonotonicMs() override { return static_cast<std::uint32_t>(ReadUs(CLOCK_MONOTONIC) / 1000u); }
    std::uint32_t CoarseMs() override { return static_cast<std::uint32_t>(ReadUs(CLOCK_MONOTONIC_COARSE) / 1000u); }
    std::uint64_t MonotonicUs() override { return ReadUs(CLOCK_MONOTONIC); }
    // CLOCK_BOOTTIME counts from boot and includes suspend, as GetTickCount.
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(ReadUs(CLOCK_BOOTTIME) / 1000u); }
    void SleepUntilUs(std::uint64_t deadlineUs) override {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(deadlineUs / 1000000u);
        ts.tv_nsec = static_cast<long>((deadlineUs % 1000000u) * 1000u);
        // The deadline is absolute, so starting again after a signal does not lengthen the wait.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
};

IClock* g_clock = nullptr;

}  // namespace

IClock& SystemClock() {
    static RealClock clock;
    return clock;
}

IClock& Clock() { return g_clock ? *g_clock : SystemClock(); }

void SetClock(IClock* clock) { g_clock = clock; }

}  // namespace platform

std::uint32_t timeGetTime() { return platform::Clock().MonotonicMs(); }
std::uint32_t GetTickCount() { return platform::Clock().TickCount(); }
void Sleep(std::uint32_t ms) {
    auto& c = platform::Clock();
    // Widened before multiplying, since a wait above 4294967 ms would overflow 32 bits in
    // microseconds.
    c.SleepUntilUs(c.MonotonicUs() + static_cast<std::uint64_t>(ms) * 1000u);
}
