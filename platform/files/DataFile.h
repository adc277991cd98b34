// Reading a data file by the game's CP932 name, found with the rules of
// Paths.h (relative to the program folder or a full path inside it,
// backslashes, letter case ignored) and read through the file layer. Names
// never leave the program folder and are never handed to a shell or to
// another program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The UTF-8 path of the existing file `cp932Name`; empty when there is none.
std::string DataFilePath(const std::string& cp932Name);

// Reads the whole file. False when it does not exist or cannot be read.
bool ReadDataFile(const std::string& cp932Name, std::vector<std::uint8_t>& bytes, std::string* utf8Path = nullptr);

}  // namespace platform
