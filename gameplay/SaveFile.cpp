/*
 * Converts a save between memory and its line order without opening a file. SaveLines and ReadSave
 * must agree on that order, because a flag line carries no number of its own: its position alone
 * says which flag it sets.
 */
#include "SaveFile.h"

#include <algorithm>
#include <cstdio>

#include "engine/GetCharLength.h"
#include "engine/SvTextReader.h"

namespace gameplay {

std::vector<std::string> SaveLines(const SaveData& save) {
    std::vector<std::string> lines;
    lines.reserve(1 + kSaveFlagCount + save.crystals.size());
    lines.push_back(save.music);
    char number[16];
    for (std::int32_t flag : save.flags) {
        std::snprintf(number, sizeof number, "%d", static_cast<int>(flag));
        lines.emplace_back(number);
    }
    for (const auto& [key, value] : save.crystals) lines.push_back(key + "=" + value);
    return lines;
}

bool ReadSave(const char* text, int length, SaveData& save) {
    SvTextReader reader(text, length);
    std::string line;
    save.music.clear();
    // An empty text leaves the music empty here and then fails at the first flag.
    if (!reader.IsEnd()) reader.ReadLine(save.music, kSaveLineBytes);
    for (std::int32_t& flag : save.flags) {
        if (reader.IsEnd()) return false;
        reader.ReadLine(line, kSaveLineBytes);
        flag = FlagValueOf(line);
    }
    save.crystals.clear();
    while (!reader.IsEnd()) {
        reader.ReadLine(line, kSaveLineBytes);
        if (line.empty() || line[0] != 'c') continue;
        const std::size_t equals = line.find('=');
        // A line without "=" names no crystal.
        if (equals == std::string::npos) continue;
        // "c10-1001-5-7=OK" is stored under "c10-1001-5-7". Keys that agree in their first 256
        // bytes fall into one entry.
        save.crystals[line.substr(0, std::min<std::size_t>(equals, kSaveCrystalKeyBytes))] = "OK";
    }
    return true;
}

// For "C:\bgm\a.mid" start becomes 3, then 7, and "a.mid" is returned. A line that ends in a
// separator gives an empty name.
std::string MusicFileOf(const std::string& line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '\\' || c == '/') start = i + 1;
        i += static_cast<std::size_t>(GetCharLength(&line[i]));
    }
    return line.substr(std::min(start, line.size()));
}

std::int32_t FlagValueOf(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
    bool negative = false;
    // One sign is taken at most, so "--5" stops at the second sign and gives 0.
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    std::uint32_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(line[i] - '0');
    // The sum is unsigned, so overflow wraps instead of being undefined: "4294967295" gives -1.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace gameplay
