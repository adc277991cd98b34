/*
 * Implements text, number, file and clock helpers over plain byte strings. The functions that
 * examine characters walk from the first byte, because a trail byte can be told from a letter only
 * by knowing what precedes it; Pos and Copy count bytes instead. Both integer parsers share
 * ParseDecimal, and the three path functions share NameStart. The only state kept between calls is
 * RandSeed, which Random advances.
 */
#include "components/SysUtils.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/files/Encoding.h"
#include "platform/files/Paths.h"
#include "platform/system/Clock.h"

// Starting from 0, the numbers repeat in every run unless Randomize is called; storing a value
// here replays its sequence.
std::uint32_t RandSeed = 0;

bool IsLeadByte(unsigned char c) { return platform::IsLeadByte(c); }

namespace {

// Writes `value` only on success, so callers choose between throwing and a fallback.
bool ParseDecimal(const std::string& text, int& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Rejects both an empty text and a lone sign.
    if (i == text.size()) return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so even a very long text cannot overflow the 64-bit sum.
        // 2147483648 itself must pass here because it is valid with a minus sign; the range test
        // below rejects it without one.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    value = static_cast<int>(v);
    return true;
}

// Applies `change` to single-byte characters only, so the length never changes. In the pair 0x83
// 0x61 the second byte stays, though alone it would be the letter "a".
template <typename Change>
std::string MapLetters(const std::string& text, Change change) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsLeadByte(c)) {
            ++i;  // the trail byte stays
            continue;
        }
        out[i] = static_cast<char>(change(c));
    }
    return out;
}

// The position just behind the last separator of `path` (0 without one).
std::size_t NameStart(const std::string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(c)) {
            ++i;
            continue;
        }
        // 0x5C, the backslash, can also be a trail byte, which the skip above keeps from counting
        // as a separator. For "a\b.txt" the result is 2.
        if (c == '\\' || c == '/') start = i + 1;
    }
    return start;
}

}  // namespace

int StrToInt(const std::string& text) {
    int value = 0;
    if (!ParseDecimal(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int StrToIntDef(const std::string& text, int fallback) {
    int value = 0;
    return ParseDecimal(text, value) ? value : fallback;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::int64_t Trunc(double value) {
    if (std::isnan(value)) return 0;
    // The literal is 2 to the 63rd, the first double beyond the range. Converting NaN or an
    // out-of-range double to an integer is undefined, so these cases are settled before the cast.
    if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int Pos(const std::string& sub, const std::string& text) {
    if (sub.empty()) return 0;
    const std::size_t at = text.find(sub);
    // Adding one to the zero-based position leaves 0 free to mean "not found".
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(const std::string& text, int index, int count) {
    // A low index is raised without shortening the count: Copy("abcd", -1, 2) gives "ab".
    if (index < 1) index = 1;
    if (count <= 0 || static_cast<std::size_t>(index) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

std::string UpperCase(const std::string& text) {
    return MapLetters(text, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
}

std::string LowerCase(const std::string& text) {
    return MapLetters(text, [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
}

// Case folding keeps the length, so texts of different sizes are settled without building the
// folded copies.
bool SameText(const std::string& a, const std::string& b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
    // Searching the name alone keeps a dot in a folder from counting: "a.b\c" has no extension,
    // while "x.tar.gz" gives ".gz".
    const std::string name = ExtractFileName(path);
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            ++i;
            continue;
        }
        if (c == '.') dot = i;
    }
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool FileExists(const std::string& name) {
    if (name.empty()) return false;
    const auto path = platform::FindExisting(name);
    if (!path) return false;
    std::FILE* f = std::fopen(path->c_str(), "rb");  // a folder is no file
    if (!f) return false;
    const bool file = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= 0;
    std::fclose(f);
    return file;
}

int Random(int range) {
    // A linear congruential step; the top bits scale to the range.
    RandSeed = RandSeed * 1664525u + 1013904223u;
    // The seed has already advanced here, so even a call with an empty range uses up one number.
    if (range < 1) return 0;
    // The 64-bit product divided by 2 to the 32nd is always below the range. From seed 0,
    // Random(10) steps the seed to 1013904223 and returns 2.
    return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range)) >> 32);
}

// Multiplying by a large odd number spreads neighbouring tick counts over the high bits, which
// decide what Random returns.
void Randomize() { RandSeed = static_cast<std::uint32_t>(GetTickCount() * 2654435761u); }

SYSTEMTIME Now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t;
}

std::string DateToStr(const SYSTEMTIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", t.wYear, t.wMonth, t.wDay);
    return text;
}

std::string TimeToStr(const SYSTEMTIME& t) {
    char text[32];
    // The hour has no leading zero: 9:05:07.
    std::snprintf(text, sizeof text, "%u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    return text;
}
