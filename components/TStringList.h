// A list of text lines (CP932), read from and written to files with CR LF
// line ends, with NAME=VALUE lookup.
#pragma once

#include <string>
#include <vector>

class TStringList {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    // Line `index` (0-based); a line that does not exist reads empty.
    std::string Strings(int index) const;
    // Replaces line `index`; nothing when it does not exist.
    void SetStrings(int index, const std::string& line);
    std::string operator[](int index) const { return Strings(index); }

    int Add(const std::string& line);
    void Insert(int index, const std::string& line);
    // Removes line `index`; nothing when it does not exist.
    void Delete(int index);
    void Clear() { FLines.clear(); }

    // The whole list as one text, every line followed by CR LF; setting it
    // splits at CR LF, a lone LF or a lone CR.
    std::string Text() const;
    void SetText(const std::string& text);

    // NAME=VALUE lines. A line counts for `name` when it starts with the
    // name directly followed by "=", ASCII letters compared without regard to
    // case outside two-byte characters; the first such line wins.
    int IndexOfName(const std::string& name) const;
    // The rest of that line after "=" ("" when there is none).
    std::string Values(const std::string& name) const;
    // Replaces that line's value or adds NAME=VALUE; an empty value deletes
    // the line.
    void SetValues(const std::string& name, const std::string& value);

    // Replaces the list with the lines of a file (CP932 name); a missing or
    // unreadable file gives an empty list. False when it could not be read.
    bool LoadFromFile(const std::string& name);
    // Writes the list to a temporary file beside `name` and puts it in the
    // place of `name` in one step. A target without the owner's write bit is
    // refused. False on any failure; the old file is then unchanged.
    bool SaveToFile(const std::string& name) const;

    const std::vector<std::string>& Lines() const { return FLines; }

private:
    std::vector<std::string> FLines;
};
