#include "ChipRules.h"

#include "engine/SvFileReader.h"

namespace gameplay {

void LoadChipTypes(const char* path, std::vector<std::uint8_t>& table) {
    table.clear();
    SvFileReader file;
    if (!file.Open(path, OPEN_EXISTING) || file.ReadAll() != 0) return;
    const char* bytes = file.Lock();
    const DWORD size = file.GetSize();
    if (!bytes) return;
    table.resize(size);
    // The byte's value minus the digit zero, kept in a byte: a CR (13)
    // becomes 221, an LF (10) 218.
    for (DWORD i = 0; i < size; ++i) table[i] = static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[i]) - '0');
    file.Unlock();
}

}  // namespace gameplay
