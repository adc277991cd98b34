// File names as the game writes them, turned into paths of this system.
//
// The game builds every name it opens as CP932 (Shift-JIS) bytes in the
// Windows form: "material\save1.dat", or a full path that starts with the
// program directory returned below. Every loader of both programs (files,
// pictures, music, sounds, fonts, settings) hands such a name to this
// header and opens the UTF-8 path it gets back, so that all of them agree on
// these rules:
//
//  - A backslash is a separator only where it is a character of its own: the
//    byte 0x5C can also be the second byte of a two-byte character (ソ is
//    0x83 0x5C) and is then kept. "/" is a separator too.
//  - The name is converted from CP932 to UTF-8; a name that does not convert
//    is treated as missing.
//  - A name that does not start with a separator is found from the program
//    folder, never from the working directory.
//  - "." and ".." are resolved on the text; a result that is not inside the
//    program folder is refused (treated as missing), so names read from data
//    files cannot reach other files of the system.
//  - Below the program folder, each component that does not exist under its
//    exact name is matched without regard to ASCII letter case, as on
//    Windows: the first matching entry in byte order wins (the data calls
//    one file both "STAB2.wav" and "stab2.wav").
//  - There are no fixed-size buffers; a name too long for the system simply
//    fails to open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The program folder in the game's own form: CP932, "\" separators and a
// trailing "\" (for example "\home\user\ombrel\"). Callers join names to it
// as bytes and show it in CP932 messages. Empty when the folder cannot be
// written so; the program entry checks that with CheckProgramDirectory.
std::string ProgramDirectory();

// True when the program folder has a CP932 form that leads back to the same
// folder. When not, `message` receives a CP932 text for the user and the
// program must stop at start.
bool CheckProgramDirectory(std::string& message);

// The UTF-8 path of an existing file or folder with this CP932 name, found
// with the rules above; nothing when it is missing or refused.
std::optional<std::string> FindExisting(std::string_view name);

// The UTF-8 path under which a file of this CP932 name is opened or created:
// the folders on the way must exist (matched as in FindExisting); the last
// component is an existing entry of another letter case when there is one,
// else the name as given. Nothing when refused or a folder is missing.
std::optional<std::string> PathForCreate(std::string_view name);

// The name as a normalised absolute UTF-8 path, without looking at the
// disk; nothing when it does not convert or lies outside the program folder.
std::optional<std::string> NameToPath(std::string_view name);

}  // namespace platform
