// The sample data laid out into a folder the way the build lays it out
// beside the programs: the generated pictures, music and sounds, and a copy
// of the committed text data.
#pragma once

#include <filesystem>
#include <sstream>

#include "sample/tool/Outputs.h"

namespace testsupport {

inline std::filesystem::path SampleDataFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "sample" / "data";
}

inline void LayOutSample(const std::filesystem::path& folder) {
    std::ostringstream log;
    sample::WriteOutputs(folder, log);
    std::filesystem::copy(SampleDataFolder(), folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testsupport
