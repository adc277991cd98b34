// A Win32-shaped critical section: a lock that the thread holding it may
// enter again, released after as many leaves as enters.
#pragma once

#include <memory>
#include <mutex>

struct CRITICAL_SECTION {
    std::unique_ptr<std::recursive_mutex> mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
