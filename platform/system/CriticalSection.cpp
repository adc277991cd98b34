/*
 * Maps the Win32 calls onto a recursive mutex that exists only between Initialize and Delete, so
 * entering needs Initialize first.
 */
#include "platform/system/CriticalSection.h"

void InitializeCriticalSection(CRITICAL_SECTION* cs) { cs->mutex = std::make_unique<std::recursive_mutex>(); }

void DeleteCriticalSection(CRITICAL_SECTION* cs) { cs->mutex.reset(); }

void EnterCriticalSection(CRITICAL_SECTION* cs) { cs->mutex->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* cs) { cs->mutex->unlock(); }
