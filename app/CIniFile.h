// One settings file in the private-profile shape and the section the next
// reads and writes use. Names are CP932 in the game's own form (program
// folder + "Setting.ini"); every write goes to the file at once.
#pragma once

#include <string>

class CIniFile {
public:
    static constexpr int kSectionSize = 256;

    CIniFile();

    // The path is kept whole, however deep the program folder; the section
    // is cut to 255 bytes at a character boundary.
    void SetPath(const char* path);
    const char* GetPath() const { return m_path.c_str(); }
    void SetSection(const char* section);
    const char* GetSection() const { return m_section; }

    // Optional sign and decimal digits up to the first other byte; a
    // missing key (or file) gives def.
    int GetInt(const char* key, int def) const;
    // Writes the value as decimal text; false when the file was not written.
    bool WriteInt(const char* key, int value);
    bool WriteString(const char* key, const char* text);

private:
    std::string m_path;
    char m_section[kSectionSize];
};
