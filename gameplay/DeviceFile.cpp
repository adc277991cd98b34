#include "DeviceFile.h"

#include "engine/SvFileReader.h"
#include "engine/SvTextReader.h"

namespace gameplay {

namespace {

void ReadOneLine(SvTextReader& reader, char* line) {
    line[0] = '\0';
    if (reader.IsEnd()) return;
    // 20: the line did not end within the limit (or the text ended first);
    // the rest of an over-long line is not the next line.
    if (reader.ReadLine(line, kDeviceLineBytes) != 0) reader.NextLine();
}

}  // namespace

void ReadDeviceLines(const char* path, char* first, char* second) {
    first[0] = '\0';
    second[0] = '\0';
    SvFileReader file;
    if (!file.Open(path, OPEN_EXISTING) || file.ReadAll() != 0) return;
    const char* bytes = file.Lock();
    if (!bytes) return;
    SvTextReader reader(bytes, static_cast<int>(file.GetSize()));
    ReadOneLine(reader, first);
    ReadOneLine(reader, second);
    file.Unlock();
}

}  // namespace gameplay
