// File paths of the game: the program folder or the material folder joined
// with a name, the existence tests, and the choice of the material folder
// from the system constants.
//
// ExePath and the application's MaterialPath hand back one shared path
// buffer that the next call of either overwrites: callers use the path at
// once. The buffer grows as needed, so deep install folders and long names
// are never cut.
#pragma once

#include <string>

class CSystemConstTable;

// Program folder + name (CP932).
const char* ExePath(const char* name);
// Program folder + material folder + name, in the same buffer as ExePath.
const char* MaterialPathIn(const std::string& materialFolder, const char* name);

// True when the file opens for reading and writing (a file another program
// holds open, or a read-only one, does not). A name the system refuses
// counts as missing.
bool FileExistsAt(const char* path);
// True when the path names an existing folder.
bool DirectoryExistsAt(const char* path);
// True when the path names an existing file or folder, whatever its rights.
bool PathExists(const char* path);

// True when the CP932 text names exactly one folder below another: not
// empty, not "." or "..", no control byte and no separator ("\" or "/" as
// a character of its own; a two-byte character may end in 0x5C).
bool IsSingleFolderName(const std::string& name);

// "material\" + the SELECT constant + "\" when it names a folder that
// exists below the material folder, else "material\DEF\".
std::string ChooseMaterialFolder(const CSystemConstTable& constants);
