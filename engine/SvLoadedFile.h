// A file reader that opens a file of the program folder for reading only
// and loads it whole in its constructor.
#pragma once

#include <string>

#include "SvFileReader.h"

class SvLoadedFile : public SvFileReader {
public:
    // With a name: opens program folder + fileName and loads it. A file that
    // does not open leaves the object closed with nothing loaded (GetSize 0,
    // Lock null).
    explicit SvLoadedFile(const char* fileName = nullptr);
    ~SvLoadedFile() override;

    // Closes; the path becomes program folder + fileName, opened for
    // reading only. True when it opened.
    bool Open(const char* fileName, DWORD disposition);
    const char* GetDirectory() const { return m_programFolder.c_str(); }
    // The name given to the constructor, or the last path made.
    const char* GetFileName() const { return m_path.c_str(); }
    // The path becomes program folder + fileName; returns it.
    const char* MakePath(const char* fileName);

private:
    std::string m_path;
};
