// For tests that run a real program of the build: where it lies, and
// whether its process has reached its program entry.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// A program of the build tree's program folder, which lies beside tests/.
inline std::filesystem::path BuiltProgram(const char* name) {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

// Whether the process catches SIGTERM yet: its program entry is running.
inline bool CatchesTermination(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

}  // namespace testsupport
