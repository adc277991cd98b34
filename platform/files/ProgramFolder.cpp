#include "platform/files/ProgramFolder.h"

#include <unistd.h>

#include <vector>

namespace platform {
namespace {

std::string& Override() {
    static std::string s;
    return s;
}

std::string ExecutableFolder() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "./";
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            auto slash = path.rfind('/');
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

void SetProgramFolderOverride(const std::string& utf8Path) {
    std::string p = utf8Path;
    if (!p.empty() && p.back() != '/') p += '/';
    Override() = p;
}

}  // namespace platform
