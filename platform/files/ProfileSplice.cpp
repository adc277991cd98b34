/*
 * Finds the place for one key in a single pass over the text, then writes the result as the text
 * before that place, the new entry and the text after it. The pass keeps byte offsets on the
 * stack, and the helpers are plain loops in place of library calls, so nothing here allocates or
 * takes a lock. The output must not overlap the input, which is still being read while the output
 * grows. The line, header and key rules match those in ProfileFile.cpp and have to change together
 * with them.
 */
#include "platform/files/ProfileSplice.h"

namespace platform {
namespace {

std::size_t Length(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Folds A to Z by value, independent of the locale; other bytes come back as they are.
unsigned char Lower(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

// A byte range of the text.
struct Span {
    std::size_t begin;
    std::size_t end;
};

Span Trim(const char* t, Span s) {
    while (s.begin < s.end && Blank(t[s.begin])) ++s.begin;
    while (s.end > s.begin && Blank(t[s.end - 1])) --s.end;
    return s;
}

// Compares lengths first, so the loop stays inside both the span and the zero-terminated name.
bool SameName(const char* t, Span s, const char* name) {
    std::size_t n = Length(name);
    if (s.end - s.begin != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(t[s.begin + i]) != Lower(name[i])) return false;
    return true;
}

bool HeaderName(const char* t, Span line, Span& name) {
    line = Trim(t, line);
    if (line.end - line.begin < 2 || t[line.begin] != '[') return false;
    for (std::size_t i = line.begin + 1; i < line.end; ++i) {
        if (t[i] == ']') {
            name = Trim(t, Span{line.begin + 1, i});
            return true;
        }
    }
    return false;
}

bool KeyName(const char* t, Span line, Span& key) {
    line = Trim(t, line);
    if (line.begin == line.end || t[line.begin] == ';') return false;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        if (t[i] == '=') {
            key = Trim(t, Span{line.begin, i});
            return true;
        }
    }
    return false;
}

// Appends bytes to out while there is room.
struct Writer {
    char* out;
    std::size_t capacity;
    std::size_t used = 0;
    bool overflow = false;

    void Put(const char* s, std::size_t n) {
        // used never exceeds capacity, so the subtraction cannot wrap as used + n could. With
        // capacity 10 and used 8, a piece of 3 bytes does not fit and is dropped whole. overflow
        // then stays set, so a shorter later piece cannot slip in after the gap.
        if (overflow || n > capacity - used) {
            overflow = true;
            return;
        }
        for (std::size_t i = 0; i < n; ++i) out[used + i] = s[i];
        used += n;
    }
    void Put(const char* s) { Put(s, Length(s)); }
};

}  // namespace

std::size_t SpliceProfileValue(const char* text, std::size_t length, const char* section, const char* key,
                               const char* value, char* out, std::size_t capacity) {
    bool in = false;
    bool sectionFound = false;
    std::size_t sectionEnd = 0;  // where a new key of the section goes
    bool keyFound = false;
    Span keyLine{0, 0};          // the whole key line with its line end
    std::size_t i = 0;
    while (i < length && !keyFound) {
        std::size_t e = i;
        while (e < length && text[e] != '\r' && text[e] != '\n') ++e;
        std::size_t next = e;
        if (next < length && text[next] == '\r') ++next;
        if (next < length && text[next] == '\n') ++next;
        Span line{i, e};
        Span name{0, 0};
        if (HeaderName(text, line, name)) {
            if (in) break;  // only the first section of that name counts
            in = SameName(text, name, section);
            if (in) {
                sectionFound = true;
                sectionEnd = next;
            }
        } else if (in) {
            Span t = Trim(text, line);
            // Blank lines do not move the insertion point, so a new key lands right after the last
            // line with content, or after the header in an empty section.
            if (t.begin != t.end) sectionEnd = next;
            Span k{0, 0};
            if (KeyName(text, line, k) && SameName(text, k, key)) {
                keyFound = true;
                keyLine = Span{i, next};
            }
        }
        i = next;
    }

    Writer w{out, capacity};
    auto entry = [&] {
        w.Put(key);
        w.Put("=");
        w.Put(value);
        w.Put("\r\n");
    };
    bool endsInLineBreak = length > 0 && text[length - 1] == '\n';
    if (keyFound) {
        w.Put(text, keyLine.begin);
        entry();
        // Both copies leave out the old key line, so its line end is not doubled by the one in the
        // entry.
        w.Put(text + keyLine.end, length - keyLine.end);
    } else if (sectionFound) {
        w.Put(text, sectionEnd);
        // A section that ends the text without a line end gets one first.
        if (sectionEnd == length && length > 0 && !endsInLineBreak) w.Put("\r\n");
        entry();
        w.Put(text + sectionEnd, length - sectionEnd);
    } else {
        w.Put(text, length);
        if (length > 0 && !endsInLineBreak) w.Put("\r\n");
        w.Put("[");
        w.Put(section);
        w.Put("]\r\n");
        entry();
    }
    // A success is never 0, since an entry has at least "=" and CR LF. On overflow out may already
    // hold the first pieces. No terminating zero is written, so the caller must use the returned
    // length.
    return w.overflow ? 0 : w.used;
}

}  // namespace platform
