// Reads a whole file into one memory block that ends in a zero byte, for the
// text readers and data loaders to walk.
#pragma once

#include <memory>
#include <string>

#include "platform/files/FileSystem.h"

class SvFileReader {
public:
    SvFileReader();
    virtual ~SvFileReader();
    SvFileReader(const SvFileReader&) = delete;
    SvFileReader& operator=(const SvFileReader&) = delete;

    // Closes an open file, then opens fileName (CP932; a name without a
    // folder is found from the program folder) for reading.
    bool Open(const char* fileName, DWORD disposition);
    bool IsOpen() const { return m_file != nullptr; }
    // Closes the file; the size becomes 0, the loaded block stays.
    void Close();
    // Loads the whole file from its start, replacing the block loaded
    // before: 0 on success; 1 on failure, with nothing loaded and size 0.
    int ReadAll();
    // The loaded bytes, or null when nothing is loaded.
    char* Lock();
    // 1 when not locked, else 0.
    int Unlock();
    DWORD GetSize() const { return m_size; }

protected:
    // The block behind the data: a zero byte, the guard word 0xEAFEFEFE
    // (little-endian) and another zero byte.
    static constexpr DWORD kGuardBytes = 6;

    std::unique_ptr<char[]> m_memory;  // size + 6 bytes, null while nothing is loaded
    std::string m_programFolder;       // CP932 with a trailing "\"
    std::unique_ptr<platform::IFile> m_file;  // null while closed
    char* m_start = nullptr;           // the locked block, null while unlocked
    char* m_end = nullptr;             // start + size, set when locking
    DWORD m_size = 0;                  // bytes loaded, 0 while closed
};
