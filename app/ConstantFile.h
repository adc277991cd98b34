// The NAME = VALUE file format shared by the system constants and the realm
// files: optional area, blank and comment lines skipped, the name up to the
// first "=" without its trailing blanks, the value quoted or the rest of the
// line as it stands.
#pragma once

#include <functional>
#include <string>

namespace constfile {

// Result codes of the loaders.
constexpr int kOk = 0;
constexpr int kNoFileName = 3;
constexpr int kCannotRead = 4;
constexpr int kNoArea = 5;
constexpr int kNoEquals = 6;
constexpr int kNoValue = 7;
constexpr int kTableFull = -2;

// Reads the file (a full CP932 path) and hands each entry to `store`, which
// returns 0 to go on or a result code that stops the load. Lines hold at
// most lineLimit bytes; the rest of a longer line is skipped, so it never
// turns into a line of its own. A null or empty area reads the whole file.
int Read(const char* path, const char* area, int lineLimit,
         const std::function<int(const std::string& name, const std::string& value)>& store);

}  // namespace constfile
