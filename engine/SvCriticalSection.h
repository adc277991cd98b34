// A re-entrant lock: the owning thread may enter it again while holding it.
#pragma once

#include "platform/system/CriticalSection.h"

class SvCriticalSection {
public:
    SvCriticalSection();
    virtual ~SvCriticalSection();
    SvCriticalSection(const SvCriticalSection&) = delete;
    SvCriticalSection& operator=(const SvCriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    CRITICAL_SECTION m_section;
};
