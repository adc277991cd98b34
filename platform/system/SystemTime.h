// The local date and time in the shape the game formats its time stamps
// from. Tests fix the time so that stamps are predictable.
#pragma once

#include "platform/Win32.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* time);

namespace platform {

// Makes GetLocalTime answer this time (copied); nullptr restores the clock.
void SetFixedLocalTime(const SYSTEMTIME* time);

}  // namespace platform
