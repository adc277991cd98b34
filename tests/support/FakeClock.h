// A clock that moves only when told to or when something sleeps on it, so
// waits never block. Installed for its lifetime.
#pragma once

#include <cstdint>

#include "platform/system/Clock.h"

namespace testsupport {

class FakeClock : public platform::IClock {
public:
    explicit FakeClock(std::uint64_t startUs = 1000000);
    ~FakeClock() override;

    std::uint32_t MonotonicMs() override { return static_cast<std::uint32_t>(m_us / 1000u); }
    std::uint32_t CoarseMs() override { return static_cast<std::uint32_t>(m_us / 1000u); }
    std::uint64_t MonotonicUs() override { return m_us; }
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(m_us / 1000u) + m_tickOffset; }
    void SleepUntilUs(std::uint64_t deadlineUs) override {
        ++m_sleeps;
        if (deadlineUs > m_us) m_us = deadlineUs;
    }

    void AdvanceMs(std::uint64_t ms) { m_us += ms * 1000u; }
    void AdvanceUs(std::uint64_t us) { m_us += us; }
    void SetMs(std::uint64_t ms) { m_us = ms * 1000u; }
    void SetTickOffset(std::uint32_t offset) { m_tickOffset = offset; }
    int Sleeps() const { return m_sleeps; }

private:
    std::uint64_t m_us;
    std::uint32_t m_tickOffset = 0;
    int m_sleeps = 0;
};

}  // namespace testsupport
