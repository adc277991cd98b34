/*
 * Forwards log text to the one installed listener and drops null or empty text.
 */
#include "platform/system/DebugLog.h"

namespace platform {

namespace {
IDebugLog* g_log = nullptr;
}

void WriteDebugLog(const char* text, int length) {
    if (g_log && text && length > 0) g_log->Write(text, length);
}

void SetDebugLog(IDebugLog* log) { g_log = log; }

}  // namespace platform
