// One settings file in the private-profile shape and the section the next
// reads and writes use. Names are CP932 in the game's own form (program
// folder + "Setting.ini"); every write goes to the file at once.
#pragma once

#include <functional>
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
    // The first failed write of a run is shown in one box naming the file.
    bool WriteInt(const char* key, int value);
    bool WriteString(const char* key, const char* text);

    // Shows the box about a failed write (CP932 text); without one set, a
    // plain message box shows it.
    using FailureReport = std::function<void(const char* text)>;
    void SetWriteFailureReport(FailureReport report) { m_report = std::move(report); }

private:
    void ReportWriteFailure();

    FailureReport m_report;
    bool m_failureShown = false;
    std::string m_path;
    char m_section[kSectionSize];
};
