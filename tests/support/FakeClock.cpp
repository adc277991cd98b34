/*
 * Destruction sets the clock to null; an earlier one isn't put back.
 */
#include "FakeClock.h"

namespace testsupport {

FakeClock::FakeClock(std::uint64_t startUs) : m_us(startUs) { platform::SetClock(this); }

FakeClock::~FakeClock() { platform::SetClock(nullptr); }

}  // namespace testsupport
