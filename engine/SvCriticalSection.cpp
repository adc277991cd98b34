/*
 * Ties a CRITICAL_SECTION to the object's lifetime; each Enter needs a matching Leave on the same
 * thread.
 */
#include "SvCriticalSection.h"

SvCriticalSection::SvCriticalSection() { InitializeCriticalSection(&m_section); }

SvCriticalSection::~SvCriticalSection() { DeleteCriticalSection(&m_section); }

void SvCriticalSection::Enter() { EnterCriticalSection(&m_section); }

void SvCriticalSection::Leave() { LeaveCriticalSection(&m_section); }
