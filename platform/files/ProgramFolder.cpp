/*
 * Tells the folder and file name of the running program, taken from the /proc/self/exe link unless
 * an override is set. The link is read on first need and the answer kept, while overrides are
 * looked at on each call, so one can be set or cleared at a later time and still take effect.
 */
#include "platform/files/ProgramFolder.h"

#include <unistd.h>

#include <vector>

namespace platform {
namespace {

std::string& Override() {
    static std::string s;
    return s;
}

std::string& NameOverride() {
    static std::string s;
    return s;
}

std::string ExecutablePath() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        // readlink cuts a long path without an error and adds no terminating zero. A result that
        // fills the buffer may be cut, so 4096 bytes in 4096 lead to another try with 8192.
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::string ExecutableFolder() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "./";
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            auto slash = path.rfind('/');
            // The slash is kept: "/opt/game/run" gives "/opt/game/".
            return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

std::string ProgramFolderUtf8() {
    if (!Override().empty()) return Override();
    static const std::string exe = ExecutableFolder();
    return exe;
}

std::string ProgramFileNameUtf8() {
    if (!NameOverride().empty()) return NameOverride();
    static const std::string name = [] {
        const std::string path = ExecutablePath();
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    return name;
}

void SetProgramFileNameOverride(const std::string& utf8Name) { NameOverride() = utf8Name; }

void SetProgramFolderOverride(const std::string& utf8Path) {
    std::string p = utf8Path;
    // Gives the override the same trailing slash. An empty path stays empty, which clears the
    // override; adding a slash would make it the root folder.
    if (!p.empty() && p.back() != '/') p += '/';
    Override() = p;
}

}  // namespace platform
