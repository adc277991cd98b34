// Every file the generator makes, in one table. A new picture, tune or sound
// is one more row: its place in the program folder and the function that
// makes its bytes. Text data (scripts, realm files, hand-made maps, Orv.cfg)
// is not generated: it is committed under sample/data/ and copied as it is;
// a chip map drawn by a pattern (realm 9's) is generated like a picture.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>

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

}  // namespace sample
