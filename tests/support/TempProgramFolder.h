// A temporary program folder for one test: created empty, made the program
// folder, removed afterwards with everything in it.
#pragma once

#include <string>

namespace testsupport {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // UTF-8 path with a trailing '/'.
    const std::string& Path() const { return m_path; }
    // Writes bytes to a file below the folder (UTF-8 relative name), making
    // the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const;
    // Reads a file below the folder; empty when missing.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string m_path;
};

}  // namespace testsupport
