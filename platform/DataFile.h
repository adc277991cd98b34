// Reading a data file named the way the game names files: a CP932 name,
// relative to the program folder or a full path inside it, with
// backslashes, matched without regard to case. Names never leave the
// program folder and are never handed to a shell or another program.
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
