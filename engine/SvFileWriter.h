// Creates, appends to and rewrites files (saves, the record file, device
// choice, screenshots). Closing cuts the file at the position, so a rewrite
// leaves nothing of a longer old file behind.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/files/FileSystem.h"

class SvFileWriter {
public:
    SvFileWriter();
    virtual ~SvFileWriter();
    SvFileWriter(const SvFileWriter&) = delete;
    SvFileWriter& operator=(const SvFileWriter&) = delete;

    // Opens fileName (CP932; a name without a folder is found from the
    // program folder), creating it when missing; its content stays and the
    // position is its start. True on failure.
    bool Create(const char* fileName);
    // The bytes written; 1 when no file is open.
    DWORD Write(const void* buffer, DWORD count);
    // Writes CR LF.
    DWORD WriteNewLine();
    // Moves to the end for appending. True on failure.
    bool SeekEnd();
    // Moves to a byte offset from the start. True on failure.
    bool SeekTo(std::uint64_t position);
    // The file's size in bytes; false when no file is open or the size
    // cannot be told.
    bool GetSize(std::uint64_t& size);
    // Ends the file at the position and closes it.
    void Close();
    // Closes without ending the file at the position: for a writer that
    // could not reach the place it meant to write at, so that nothing of
    // the file is cut.
    void CloseUncut();

private:
    std::unique_ptr<platform::IFile> m_file;  // null while closed
};
