#include "platform/files/Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/files/Encoding.h"
#include "platform/files/ProgramFolder.h"

namespace platform {
namespace {

using Components = std::vector<std::string>;

// Splits a UTF-8 path at "/" and resolves "." and ".." on the text. A ".."
// at the root stays at the root, as the system does.
Components Split(std::string_view path) {
    Components out;
    size_t i = 0;
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(i, slash - i);
        if (part == "..") {
            if (!out.empty()) out.pop_back();
        } else if (!part.empty() && part != ".") {
            out.emplace_back(part);
        }
        i = slash + 1;
    }
    return out;
}

std::string Join(const Components& parts, size_t count) {
    std::string out = "/";
    for (size_t i = 0; i < count; ++i) {
        out += parts[i];
        if (i + 1 < count) out += '/';
    }
    return out;
}

// The program folder as an absolute UTF-8 path, split.
Components ProgramComponents() {
    std::string folder = ProgramFolderUtf8();
    if (folder.empty() || folder[0] != '/') {
        std::vector<char> buf(4096);
        while (!getcwd(buf.data(), buf.size())) {
            if (buf.size() > (1u << 20)) return {};
            buf.resize(buf.size() * 2);
        }
        folder = std::string(buf.data()) + "/" + folder;
    }
    return Split(folder);
}

// A backslash that is a character of its own becomes "/"; the two bytes of a
// two-byte character are copied as they are.
std::string SeparatorsToSlash(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c) && i + 1 < name.size()) {
            out += name[i];
            out += name[++i];
        } else {
            out += c == '\\' ? '/' : name[i];
        }
    }
    return out;
}

// The normalised components of a name and how many of them belong to the
// program folder; false when the name does not convert or is outside.
bool Normalise(std::string_view name, Components& parts, size_t& folderCount) {
    if (name.find('\0') != std::string_view::npos) return false;
    std::string utf8;
    if (!Cp932ToUtf8(SeparatorsToSlash(name), utf8)) return false;
    Components folder = ProgramComponents();
    if (folder.empty() && ProgramFolderUtf8().empty()) return false;
    std::string joined;
    if (!utf8.empty() && utf8[0] == '/') {
        joined = utf8;
    } else {
        joined = Join(folder, folder.size()) + "/" + utf8;
    }
    parts = Split(joined);
    if (parts.size() < folder.size()) return false;
    for (size_t i = 0; i < folder.size(); ++i)
        if (parts[i] != folder[i]) return false;
    folderCount = folder.size();
    return true;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The entry of `dir` (with a trailing "/") named `wanted`: the exact name
// when it exists, else the first in byte order that differs only in ASCII
// letter case. The comparison works on UTF-8, where every byte of a
// non-ASCII character is 0x80 or above and is never folded.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& wanted) {
    struct stat st;
    if (lstat((dir + wanted).c_str(), &st) == 0) return wanted;
    DIR* d = opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = readdir(d)) {
        std::string_view entry(e->d_name);
        if (entry == "." || entry == "..") continue;
        if (!EqualIgnoringAsciiCase(entry, wanted)) continue;
        if (!best || entry < *best) best = std::string(entry);
    }
    closedir(d);
    return best;
}

// Resolves parts[from, to) below the folder made of parts[0, from).
bool ResolveRange(Components& parts, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        std::string dir = Join(parts, i);
        if (dir.back() != '/') dir += '/';
        auto found = FindEntry(dir, parts[i]);
        if (!found) return false;
        parts[i] = *found;
    }
    return true;
}

}  // namespace

std::string ProgramDirectory() {
    const Components folder = ProgramComponents();
    std::string utf8 = Join(folder, folder.size());
    if (utf8.back() != '/') utf8 += '/';
    if (utf8.find('\\') != std::string::npos) return {};
    std::string cp932;
    if (!Utf8ToCp932(utf8, cp932)) return {};
    std::string back;
    if (!Cp932ToUtf8(cp932, back) || back != utf8) return {};
    // "/" is never the second byte of a two-byte character.
    for (char& c : cp932)
        if (c == '/') c = '\\';
    return cp932;
}

bool CheckProgramDirectory(std::string& message) {
    message.clear();
    if (!ProgramDirectory().empty()) return true;
    // Show the folder with what cannot be written in CP932 as "?".
    std::string shown;
    const std::string utf8 = ProgramFolderUtf8();
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        std::string piece;
        if (c == '\\' || !Utf8ToCp932(std::string_view(utf8).substr(i, n), piece)) piece = "?";
        shown += piece;
        i += n;
    }
    message = "プログラムのフォルダ名を Shift-JIS で表せないため起動できません。\n"
              "Shift-JIS で書ける名前（\\ を含まない名前）のフォルダに移してください。\n\n" +
              shown;
    return false;
}

std::optional<std::string> NameToPath(std::string_view name) {
    Components parts;
    size_t folderCount = 0;
    if (!Normalise(name, parts, folderCount)) return std::nullopt;
    return Join(parts, parts.size());
}

std::optional<std::string> FindExisting(std::string_view name) {
    Components parts;
    size_t folderCount = 0;
    if (!Normalise(name, parts, folderCount)) return std::nullopt;
    if (!ResolveRange(parts, folderCount, parts.size())) return std::nullopt;
    return Join(parts, parts.size());
}

std::optional<std::string> PathForCreate(std::string_view name) {
    Components parts;
    size_t folderCount = 0;
    if (!Normalise(name, parts, folderCount)) return std::nullopt;
    if (parts.size() == folderCount) return std::nullopt;  // names the program folder itself
    if (!ResolveRange(parts, folderCount, parts.size() - 1)) return std::nullopt;
    std::string dir = Join(parts, parts.size() - 1);
    if (dir.back() != '/') dir += '/';
    if (auto found = FindEntry(dir, parts.back())) parts.back() = *found;
    return Join(parts, parts.size());
}

}  // namespace platform
