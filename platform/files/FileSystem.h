// Opening, reading and writing files by the game's CP932 names. The names
// are resolved with the rules of Paths.h. The engine's file classes work
// through the current IFileSystem, so that a test can put a file system in
// place whose files fail in ways a real disk seldom does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Win32.h"

// Access and disposition values of the Windows file calls the game is
// written against.
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

namespace platform {

// One open file with a position, starting at 0.
class IFile {
public:
    virtual ~IFile() = default;
    // The size in bytes; false when it cannot be told.
    virtual bool GetSize(std::uint64_t& size) = 0;
    // Reads up to count bytes at the position: the number read, 0 at the
    // end, -1 on an error.
    virtual std::int64_t Read(void* buffer, std::size_t count) = 0;
    // Writes count bytes at the position: the number written, which is less
    // than count only after an error.
    virtual std::int64_t Write(const void* buffer, std::size_t count) = 0;
    // Moves the position to the end; false on failure.
    virtual bool SeekEnd() = 0;
    // Moves the position to a byte offset from the start (past the end is
    // allowed; a write there fills the gap with zero bytes); false on
    // failure.
    virtual bool SeekTo(std::uint64_t position) = 0;
    // Ends the file at the position; false on failure.
    virtual bool TruncateAtPosition() = 0;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Opens a CP932 name with GENERIC_READ and/or GENERIC_WRITE and one of
    // the dispositions above; null when it does not open. Only plain files
    // open. A file without the owner's write bit (Windows' read-only
    // attribute) does not open for writing, whoever runs the program.
    virtual std::unique_ptr<IFile> Open(std::string_view name, DWORD access, DWORD disposition) = 0;
    // Puts the file `from` in the place of `to` in one step, replacing an
    // existing `to` (a reader sees the old file or the new one, never a
    // mix); false when it did not happen, `to` then unchanged: either name
    // refused, `from` not a plain file, or `to` a folder or a file without
    // the owner's write bit. The way to write a file whole: write a new one
    // beside it, then rename it over the old one. A file system that cannot
    // do it answers false.
    virtual bool Rename(std::string_view from, std::string_view to) {
        (void)from;
        (void)to;
        return false;
    }
    // Deletes the file; false when it is not there, not a plain file, lacks
    // the owner's write bit or stays.
    virtual bool Remove(std::string_view name) {
        (void)name;
        return false;
    }
};

// The file system in use: the real one unless another was installed.
IFileSystem& Files();
// Installs a file system (nullptr restores the real one). Not owned.
void SetFileSystem(IFileSystem* files);
// The real file system.
IFileSystem& SystemFiles();

}  // namespace platform
