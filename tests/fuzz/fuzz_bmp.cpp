// libFuzzer target: the BMP decoder on arbitrary bytes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Install();
    SvImageLoader loader;
    SvImageLoader::InfoBlock info;
    void* bits = nullptr;
    DWORD key = 0xFFFFFFFF;
    (void)key;
    HBITMAP bitmap = loader.DecodeBMP(data, size, info, bits);
    fuzzsupport::Check(bitmap, info, bits);
    return 0;
}
