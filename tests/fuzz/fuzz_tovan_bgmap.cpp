// libFuzzer target: tovan's packed map files on arbitrary bytes.
#include <cstdint>
#include <memory>

#include "tovan/TBGMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto map = std::make_unique<TBGMap>();
    FillBGMap(*map, data, size);
    return 0;
}
