// The program folder: where the running executable lies. Every name the
// game opens is found from here. Tests point it at a temporary folder.
#pragma once

#include <string>

namespace platform {

// The folder as a UTF-8 file-system path with a trailing '/'.
std::string ProgramFolderUtf8();

// Replaces the folder (a UTF-8 path; empty restores the executable's own).
void SetProgramFolderOverride(const std::string& utf8Path);

// The executable's own file name without its folder, as UTF-8.
std::string ProgramFileNameUtf8();

// Replaces that name (empty restores the executable's own), so that tests
// can run as a program of another name.
void SetProgramFileNameOverride(const std::string& utf8Name);

}  // namespace platform
