/*
 * Joins program-folder paths in one static string and tests what exists on disk.
 * ChooseMaterialFolder uses both, taking a folder name from the constants only after
 * IsSingleFolderName accepts it.
 */
#include "GamePaths.h"

#include <filesystem>
#include <system_error>

#include "CSystemConstTable.h"
#include "engine/GetProgramDirectory.h"
#include "platform/files/Encoding.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Paths.h"

namespace {
std::string g_path;
}

// A null name gives the folder alone.
const char* ExePath(const char* name) {
    g_path = GetProgramDirectory();
    if (name) g_path += name;
    return g_path.c_str();
}

const char* MaterialPathIn(const std::string& materialFolder, const char* name) {
    g_path = GetProgramDirectory() + materialFolder;
    if (name) g_path += name;
    return g_path.c_str();
}

bool FileExistsAt(const char* path) {
    if (!path) return false;
    return platform::Files().Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING) != nullptr;
}

bool DirectoryExistsAt(const char* path) {
    if (!path) return false;
    const std::optional<std::string> found = platform::FindExisting(path);
    std::error_code error;
    // The error_code form makes a failed query return false instead of throwing.
    return found && std::filesystem::is_directory(*found, error);
}

bool PathExists(const char* path) { return path && platform::FindExisting(path).has_value(); }

bool IsSingleFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == '\\' || c == '/') return false;
        // The second byte of a two-byte character is never a separator. A
        // byte below 0x40 cannot be one and is checked on its own.
        if (platform::IsLeadByte(c) && i + 1 < name.size()) {
            const unsigned char trail = static_cast<unsigned char>(name[i + 1]);
            // The pair 0x83 0x5C is skipped as one character. In 0x83 0x2F the second byte is
            // below 0x40, so the next pass sees it and rejects the "/".
            if (trail >= 0x40 && trail != 0x7F) ++i;
        }
    }
    return true;
}

std::string ChooseMaterialFolder(const CSystemConstTable& constants) {
    std::string folder = "material\\";
    const char* select = constants.Find("SELECT");
    // The name is checked before the disk is asked. SELECT = ABC gives "material\ABC\" if that
    // folder exists; a missing constant goes straight to DEF.
    if (select && IsSingleFolderName(select) && DirectoryExistsAt(ExePath((folder + select).c_str())))
        folder += select;
    else
        folder += "DEF";
    return folder + "\\";
}
