// Settings files in the private-profile shape ("[Section]" lines and
// "key=value" lines), with the rules the game relies on: section and key
// names compare without regard to ASCII case, blanks around "=" are
// trimmed, a missing key gives the default, a write changes the line in
// place, or adds the key at the end of its section, or the section at the
// end of the file. Other lines and comments are kept; lines end in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Works on the text of a settings file.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string text) : m_text(std::move(text)) {}

    const std::string& Text() const { return m_text; }

    // The value of key in section; false when there is none.
    bool Get(std::string_view section, std::string_view key, std::string& value) const;
    // Optional sign and decimal digits up to the first other byte; a
    // missing key gives def, a value without digits 0.
    int GetInt(std::string_view section, std::string_view key, int def) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string m_text;
};

// The file forms. path is a UTF-8 file-system path. Reads of a missing file
// give the defaults; writes create it, replacing it through a temporary file
// and a rename, and return false when the file could not be written (also
// for a file without the owner's write bit).
int GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int def);
bool GetProfileString(const std::string& path, std::string_view section, std::string_view key, std::string& value);
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// Replaces a file with the bytes through a temporary file and a rename,
// keeping its permissions; false, changing nothing, for a file without the
// owner's write bit.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform
