// Every file the generator makes, in one table. A new picture, tune or sound
// is one more row: its place in the program folder and the function that
// makes its bytes. Text data (scripts, realm files, hand-made maps, Orv.cfg)
// is not generated: it is committed under sample/data/ and copied as it is;
// a chip map drawn by a pattern (realm 9's) is generated like a picture.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "sample/tool/Bytes.h"

namespace sample {

struct Output {
    // Relative to the program folder, '/' between folders, in the exact case
    // the game names it.
    const char* path;
    Bytes (*make)();
};

std::span<const Output> Outputs();

// Writes every output below `folder`, creating folders as needed. A file
// whose bytes are already right is left untouched (its time stamp too), so
// nothing that depends on it is rebuilt. Reports each file written to `log`;
// returns the number written. Throws std::runtime_error when a file cannot
// be written.
int WriteOutputs(const std::filesystem::path& folder, std::ostream& log);

// Writes `bytes` to `file` through a temporary file beside it and a rename,
// unless the file already holds exactly these bytes. True when it wrote.
bool WriteIfChanged(const std::filesystem::path& file, const Bytes& bytes);

// The committed text of sample/data/ (realm and stage scripts, start
// files, credits, Orv.cfg): a file below data/shared/ lands in both data
// folders, material/DEF/ for game and material/ for tovan; every other file
// at its own path below the program folder.
struct DataFile {
    std::string path;              // as in Output::path
    std::filesystem::path source;  // the committed file
};
// The data folder of the source tree this generator was built from.
std::filesystem::path SourceDataFolder();
// Sorted by path. Throws std::runtime_error when the folder is missing.
std::vector<DataFile> DataFiles(const std::filesystem::path& dataFolder);

// Files a player's program changes, made only while missing and never
// overwritten: "device.dat" (input device and clear marker) of each
// program.
std::span<const Output> FirstRunOutputs();

// The whole sample below `folder`: the generated files, the committed data
// (both only where the bytes differ) and the first-run files (only where
// missing). Saves, "record.dat" and "Setting.ini" are never touched.
// Reports each file written; returns the number written.
int LayOut(const std::filesystem::path& folder, const std::filesystem::path& dataFolder, std::ostream& log);
// Every path LayOut may write, sorted.
std::vector<std::string> LayOutPaths(const std::filesystem::path& dataFolder);

}  // namespace sample
