/*
 * Parses a NAME = VALUE text line by line and passes each pair to the caller's store function. The
 * whole file is read into memory first, then narrowed to the area if one is named. The first bad
 * line or refusing store ends the read, and pairs already stored are not taken back.
 */
#include "ConstantFile.h"

#include <cstring>
#include <vector>

#include "engine/SvFileReader.h"
#include "engine/SvTextReader.h"

namespace constfile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The last test is the full-width space of CP932, so a line indented with one is skipped too.
bool IsSkipped(const char* p) {
    return *p == '\0' || std::strncmp(p, "//", 2) == 0 || *p == ';' || std::strncmp(p, "\x81\x40", 2) == 0;
}

}  // namespace

int Read(const char* path, const char* area, int lineLimit,
         const std::function<int(const std::string& name, const std::string& value)>& store) {
    if (!path || !*path) return kNoFileName;

    SvFileReader file;
    if (!file.Open(path, OPEN_EXISTING) || file.ReadAll() != 0) return kCannotRead;
    const int size = static_cast<int>(file.GetSize());
    file.Close();
    const char* text = file.Lock();
    if (!text) return kCannotRead;

    SvTextReader reader(text, size);
    if (area && *area) {
        const char* body = nullptr;
        int length = 0;
        if (reader.FindSection(area, body, length) != 0) return kNoArea;
        reader.SetText(body, length);
    }

    // One byte more than the limit, for the terminating zero.
    std::vector<char> line(static_cast<size_t>(lineLimit) + 1);
    while (!reader.IsEnd()) {
        // 20 with text left means the limit cut the line: drop its rest.
        if (reader.ReadLine(line.data(), lineLimit + 1) != 0 && !reader.IsEnd()) reader.NextLine();

        const char* p = line.data();
        while (IsBlank(*p)) ++p;
        if (IsSkipped(p)) continue;

        // Splits at the first "=": "A = B=C" gives the name "A" and leaves " B=C" as value text. A
        // line starting with "=" gives an empty name.
        const char* equals = std::strchr(p, '=');
        if (!equals) return kNoEquals;
        const char* nameEnd = equals;
        while (nameEnd > p && IsBlank(nameEnd[-1])) --nameEnd;
        const std::string name(p, static_cast<size_t>(nameEnd - p));

        const char* valueText = equals + 1;
        SvTextReader valueReader(valueText, static_cast<int>(std::strlen(valueText)));
        std::string value;
        if (valueReader.ReadString(value) != 0) return kNoValue;

        const int rc = store(name, value);
        if (rc != kOk) return rc;
    }
    return kOk;
}

}  // namespace constfile
