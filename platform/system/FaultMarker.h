// Writes a crash marker into a settings file when a processor fault
// (SIGSEGV, SIGFPE, SIGBUS, SIGILL) ends the program inside a guarded span.
//
// A faulting process cannot show a question or trust its heap, so the
// handler uses async-signal-safe calls only: it reads the file as it is now
// into a fixed buffer, sets the key, writes the result to a temporary file
// and renames that over the file, so that nothing but the marker line
// changes and the file is never cut first. When the file is gone it writes
// the image prepared when the guard was installed; a file too large for the
// buffer (over 1 MiB), unreadable, or without the owner's write bit is left
// as it is. Then it hands the fault on to the action that was in place
// before (the system's default, ending the process, or a sanitizer's
// report).
#pragma once

#include <string>

namespace platform {

class FaultMarkerGuard {
public:
    // path: UTF-8 path of the settings file (empty: the guard does nothing).
    // section, key, value: the marker written on a fault.
    FaultMarkerGuard(const std::string& path, const char* section, const char* key, const char* value);
    // Restores the actions that were in place before.
    ~FaultMarkerGuard();
    FaultMarkerGuard(const FaultMarkerGuard&) = delete;
    FaultMarkerGuard& operator=(const FaultMarkerGuard&) = delete;

private:
    bool m_installed = false;
};

}  // namespace platform
