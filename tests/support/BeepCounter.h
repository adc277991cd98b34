// Counts the beeps sounded while it is installed.
#pragma once

#include "platform/sound/Beep.h"

namespace testsupport {

// Registers its own address as the beep service, so it can't be copied and must outlive whatever
// may still beep. Destruction sets the service to null; it doesn't put back one registered
// earlier.
class BeepCounter : public platform::IBeepService {
public:
    BeepCounter() { platform::SetBeepService(this); }
    ~BeepCounter() override { platform::SetBeepService(nullptr); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    void Beep(UINT type) override {
        ++m_count;
        m_lastType = type;
    }
    int Count() const { return m_count; }
    UINT LastType() const { return m_lastType; }

private:
    int m_count = 0;
    UINT m_lastType = 0;
};

}  // namespace testsupport
