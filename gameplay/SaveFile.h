// save%d.dat, the saved game: line 1 the full path of the music that played
// while saving (empty when none), then F000 to F799 one decimal number a
// line, then one "key=OK" line per collected crystal in key order. Every
// line ends in CR LF. The second program reads and writes the same files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gameplay {

constexpr int kSaveFlagCount = 800;  // F000 to F799
// A line is read into 8192 bytes: a longer line goes on as the next one.
constexpr int kSaveLineBytes = 8192;
// Bytes of a crystal key that are kept.
constexpr int kSaveCrystalKeyBytes = 256;

struct SaveData {
    std::string music;  // the first line as it stands
    std::int32_t flags[kSaveFlagCount] = {};
    std::map<std::string, std::string> crystals;  // key -> "OK"
};

// The file's lines, without their CR LF: the music line, the flags and the
// crystals.
std::vector<std::string> SaveLines(const SaveData& save);

// Reads a save from its bytes; false when it holds fewer than 800 flag
// lines (the text ends before F799), and `save` is then unspecified. A flag
// line is a decimal number with an optional sign after blanks, read up to
// the first other byte (0 without digits) and wrapped to 32 bits. Of the
// lines after the flags, those that start with "c" and hold an "=" name a
// crystal: the text before the "=" (at most 256 bytes) is its key, and it
// is collected whatever follows.
bool ReadSave(const char* text, int length, SaveData& save);

// The music file a music line names: the text after its last separator
// ("\" where it is a character of its own, not the second byte of a
// two-byte character, or "/"), the whole line when it has none.
std::string MusicFileOf(const std::string& line);

// A flag line's number.
std::int32_t FlagValueOf(const std::string& line);

}  // namespace gameplay
