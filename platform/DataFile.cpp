/*
 * Finds a game file whose name may differ in case from the one on disk, and reads it whole.
 * DataFilePath converts the name to UTF-8 and rebuilds the path from the program folder part by
 * part, asking FindEntry for the real spelling of each; ReadDataFile opens only the path that this
 * yields.
 */
#include "DataFile.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "Encoding.h"
#include "ProgramFolder.h"

namespace platform {
namespace {

// The entry of `dir` whose name equals `name` ignoring ASCII case (an exact
// match wins); empty when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
    struct stat st;
    if (::stat((dir + name).c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string DataFilePath(const std::string& cp932Name) {
    std::string utf8;
    if (cp932Name.empty() || !Cp932ToUtf8(cp932Name, utf8)) return {};
    // This waits until after the conversion, because in CP932 the backslash value can also be the
    // second byte of a character.
    for (char& c : utf8)
        if (c == '\\') c = '/';
    const std::string root = ProgramFolderUtf8();
    std::string rel = utf8;
    if (!rel.empty() && rel[0] == '/') {
        // A full path must lie inside the program folder.
        if (rel.compare(0, root.size(), root) != 0) return {};
        rel = rel.substr(root.size());
    }
    std::string path = root;
    std::size_t pos = 0;
    // For "data/a.bmp" the first pass takes "data" and sets pos to 5; the second takes "a.bmp" and
    // sets pos to 11, past the size of 10, which ends the loop.
    while (pos <= rel.size()) {
        std::size_t slash = rel.find('/', pos);
        std::string part = rel.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? rel.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        std::string entry = FindEntry(path, part);
        if (entry.empty()) return {};
        path += entry;
        if (pos <= rel.size()) path += '/';
    }
    struct stat st;
    // A name that leads to a directory is refused here.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return path;
}

bool ReadDataFile(const std::string& cp932Name, std::vector<std::uint8_t>& bytes, std::string* utf8Path) {
    bytes.clear();
    std::string path = DataFilePath(cp932Name);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // fread returns 0 at the end and on an error alike, so only ferror tells a complete read from
    // a broken one.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    if (ok && utf8Path) *utf8Path = path;
    return ok;
}

}  // namespace platform
