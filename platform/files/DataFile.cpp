/*
 * Looks up data files by their CP932 names and loads them whole into memory through the installed
 * file system.
 */
#include "platform/files/DataFile.h"

#include <sys/stat.h>

#include "platform/files/FileSystem.h"
#include "platform/files/Paths.h"

namespace platform {

std::string DataFilePath(const std::string& cp932Name) {
    auto path = FindExisting(cp932Name);
    if (!path) return {};
    // A folder can match the name too, so only a regular file counts.
    struct stat st;
    if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return *path;
}

bool ReadDataFile(const std::string& cp932Name, std::vector<std::uint8_t>& bytes, std::string* utf8Path) {
    bytes.clear();
    if (cp932Name.empty()) return false;
    auto file = Files().Open(cp932Name, GENERIC_READ, OPEN_EXISTING);
    if (!file) return false;
    std::uint64_t size = 0;
    // The size only saves reallocations; the loop reads until Read returns 0. From 2 GiB up
    // nothing is reserved.
    if (file->GetSize(size) && size < (std::uint64_t{1} << 31)) bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t buf[65536];
    for (;;) {
        std::int64_t n = file->Read(buf, sizeof buf);
        if (n < 0) {
            // No partly read file reaches the caller.
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    if (utf8Path) {
        auto path = FindExisting(cp932Name);
        *utf8Path = path ? *path : std::string();
    }
    return true;
}

}  // namespace platform
