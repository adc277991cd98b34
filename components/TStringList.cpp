/*
 * Keeps lines in a vector and offers them by index, as one text and as NAME=VALUE pairs. Loading
 * goes through SetText and saving through Text, while the pair methods find their line with
 * IndexOfName. An index outside the list is ignored or reads as empty, which SetValues relies on.
 */
#include "components/TStringList.h"

#include "components/SysUtils.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileSystem.h"

namespace {

// Whether `line` starts with `name` (ASCII case folded outside two-byte
// characters) followed by "=".
bool NameMatches(const std::string& line, const std::string& name) {
    // The size test comes first, so line[name.size()] exists. For the name "volume", the line
    // "Volume=5" passes: 8 is more than 6 and line[6] is "=".
    if (line.size() <= name.size() || line[name.size()] != '=') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(line[i]);
        const unsigned char b = static_cast<unsigned char>(name[i]);
        // The second byte of a two-byte character can have the value of an ASCII letter, and
        // folding it would make different characters match. A name that ends in a lone lead byte
        // matches nothing.
        if (IsLeadByte(b)) {
            // Both bytes of a two-byte character compare exactly.
            if (a != b || i + 1 >= name.size() || line[i + 1] != name[i + 1]) return false;
            ++i;
            continue;
        }
        auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
        if (fold(a) != fold(b)) return false;
    }
    return true;
}

}  // namespace

std::string TStringList::Strings(int index) const {
    return index >= 0 && index < Count() ? FLines[static_cast<std::size_t>(index)] : std::string();
}

void TStringList::SetStrings(int index, const std::string& line) {
    if (index >= 0 && index < Count()) FLines[static_cast<std::size_t>(index)] = line;
}

int TStringList::Add(const std::string& line) {
    FLines.push_back(line);
    return Count() - 1;
}

void TStringList::Insert(int index, const std::string& line) {
    // An index equal to Count() is valid and appends.
    if (index < 0 || index > Count()) return;
    FLines.insert(FLines.begin() + index, line);
}

void TStringList::Delete(int index) {
    if (index >= 0 && index < Count()) FLines.erase(FLines.begin() + index);
}

std::string TStringList::Text() const {
    std::string text;
    for (const std::string& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(const std::string& text) {
    FLines.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        FLines.push_back(text.substr(start, i - start));
        // CR LF is one line end; without this step the LF would add an empty line. So "a", CR LF,
        // "b" gives two lines, while "a", LF, LF, "b" gives three with an empty one between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line end. A text that ends in one adds no empty line, so
    // SetText restores what Text wrote, as long as no line contains a CR or LF itself.
    if (start < text.size()) FLines.push_back(text.substr(start));
}

int TStringList::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (NameMatches(FLines[static_cast<std::size_t>(i)], name)) return i;
    return -1;
}

std::string TStringList::Values(const std::string& name) const {
    const int i = IndexOfName(name);
    // The extra 1 skips the "=", so "Volume=5" gives "5".
    return i < 0 ? std::string() : FLines[static_cast<std::size_t>(i)].substr(name.size() + 1);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
    const int i = IndexOfName(name);
    // Delete ignores the -1 of an absent name, so clearing a value that is not there changes
    // nothing.
    if (value.empty()) {
        Delete(i);
        return;
    }
    // An existing line keeps its place but is rebuilt whole, so its name takes the spelling passed
    // in.
    if (i < 0)
        Add(name + "=" + value);
    else
        FLines[static_cast<std::size_t>(i)] = name + "=" + value;
}

bool TStringList::LoadFromFile(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadDataFile(name, bytes)) {
        FLines.clear();
        return false;
    }
    SetText(std::string(bytes.begin(), bytes.end()));
    return true;
}

bool TStringList::SaveToFile(const std::string& name) const {
    platform::IFileSystem& files = platform::Files();
    // A read-only target stays as it is, as Windows keeps it.
    if (FileExists(name) && !files.Open(name, GENERIC_WRITE, OPEN_EXISTING)) return false;
    const std::string temporary = name + ".new";
    const std::string text = Text();
    {
        // Lives in an inner block, so the file is closed before the rename.
        auto file = files.Open(temporary, GENERIC_WRITE, CREATE_ALWAYS);
        if (!file) return false;
        // A short write counts as a failure, so a cut-off file never replaces the old one.
        if (file->Write(text.data(), text.size()) != static_cast<std::int64_t>(text.size())) {
            // Closed before the removal, so the open file cannot hinder it.
            file.reset();
            files.Remove(temporary);
            return false;
        }
    }
    if (!files.Rename(temporary, name)) {
        files.Remove(temporary);
        return false;
    }
    return true;
}
