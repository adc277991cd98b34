/*
 * Answers local time as SYSTEMTIME fields, from g_fixed while SetFixedLocalTime has a value stored
 * there, otherwise from the real-time clock converted to the local time zone.
 */
#include "platform/system/SystemTime.h"

#include <ctime>
#include <optional>

namespace {
std::optional<SYSTEMTIME> g_fixed;
}

void GetLocalTime(SYSTEMTIME* time) {
    if (!time) return;
    if (g_fixed) {
        *time = *g_fixed;
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1; weekdays
    // start at Sunday = 0 in both.
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);  // no leap second
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

namespace platform {

void SetFixedLocalTime(const SYSTEMTIME* time) {
    if (time)
        g_fixed = *time;
    else
        g_fixed.reset();
}

}  // namespace platform
