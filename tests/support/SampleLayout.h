// The sample data laid out into a folder the way the build lays it out
// beside the programs (samplegen's own layout): the generated pictures,
// music, sounds and chip maps, the committed text data, and device.dat
// where it is missing.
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
    sample::LayOut(folder, SampleDataFolder(), log);
}

}  // namespace testsupport
