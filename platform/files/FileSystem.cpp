/*
 * Implements the file layer on POSIX calls. Names are first turned into paths by FindExisting for
 * files that must exist, or by PathForCreate for those that may be new, and an unresolved name
 * ends the operation. Open hands back an object that owns its descriptor, while Rename and Remove
 * work on paths. Code reaches all this through Files(), which prefers an installed replacement to
 * the built-in system.
 */
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "platform/files/Paths.h"

namespace platform {
namespace {

// Owns the descriptor and closes it once; a copy would close the same number a second time, by
// then perhaps another file's.
class PosixFile : public IFile {
public:
    explicit PosixFile(int fd) : m_fd(fd) {}
    ~PosixFile() override { ::close(m_fd); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    bool GetSize(std::uint64_t& size) override {
        struct stat st;
        if (fstat(m_fd, &st) != 0) return false;
        size = static_cast<std::uint64_t>(st.st_size);
        return true;
    }

    // May return fewer bytes than asked for, and 0 at the end of the file. A read interrupted by a
    // signal is repeated, so -1 means a real error.
    std::int64_t Read(void* buffer, std::size_t count) override {
        for (;;) {
            ssize_t n = ::read(m_fd, buffer, count);
            if (n >= 0) return n;
            if (errno != EINTR) return -1;
        }
    }

    // Returns the bytes written, not -1, on failure: if 100 are wanted and an error follows the
    // first 60, the answer is 60. Callers must compare it with count.
    std::int64_t Write(const void* buffer, std::size_t count) override {
        const char* p = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            ssize_t n = ::write(m_fd, p + done, count - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<std::int64_t>(done);
    }

    bool SeekEnd() override { return lseek(m_fd, 0, SEEK_END) != static_cast<off_t>(-1); }

    bool SeekTo(std::uint64_t position) override {
        // An offset that off_t cannot hold is refused, not wrapped.
        if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
        return lseek(m_fd, static_cast<off_t>(position), SEEK_SET) != static_cast<off_t>(-1);
    }

    bool TruncateAtPosition() override {
        // Moving by 0 from the current place just reads the position. The file then ends there,
        // and a position past the old end lengthens it.
        off_t at = lseek(m_fd, 0, SEEK_CUR);
        return at != static_cast<off_t>(-1) && ftruncate(m_fd, at) == 0;
    }

private:
    int m_fd;
};

class PosixFileSystem : public IFileSystem {
public:
    std::unique_ptr<IFile> Open(std::string_view name, DWORD access, DWORD disposition) override {
        const bool write = (access & GENERIC_WRITE) != 0;
        // A request with neither bit set is opened for reading.
        const bool read = (access & GENERIC_READ) != 0 || !write;
        // O_CLOEXEC keeps the descriptor from passing to a program started by exec.
        int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
        bool truncate = false;
        std::optional<std::string> path;
        switch (disposition) {
        case OPEN_EXISTING:
            path = FindExisting(name);
            break;
        case TRUNCATE_EXISTING:
            path = FindExisting(name);
            // Noted for later instead of passing O_TRUNC, which would empty the file before the
            // checks below.
            truncate = true;
            break;
        case OPEN_ALWAYS:
            path = PathForCreate(name);
            flags |= O_CREAT;
            break;
        case CREATE_ALWAYS:
            path = PathForCreate(name);
            flags |= O_CREAT;
            truncate = true;
            break;
        case CREATE_NEW:
            path = PathForCreate(name);
            // With O_EXCL the system itself refuses an existing file, leaving no gap between a
            // check and the creation.
            flags |= O_CREAT | O_EXCL;
            break;
        default:
            return nullptr;
        }
        if (!path) return nullptr;
        if (truncate && !write) return nullptr;
        int fd = ::open(path->c_str(), flags, 0666);
        if (fd < 0) return nullptr;
        // From here the object owns fd, so each early return closes it.
        auto file = std::make_unique<PosixFile>(fd);
        // Checked on the open file: a folder does not open as a file, and the
        // missing write bit refuses writing even where the system would
        // allow it (a program run by root). Nothing is cut before this.
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
        if (write && (st.st_mode & S_IWUSR) == 0) return nullptr;
        if (truncate && ftruncate(fd, 0) != 0) return nullptr;
        return file;
    }

    bool Rename(std::string_view from, std::string_view to) override {
        const std::optional<std::string> source = FindExisting(from);
        const std::optional<std::string> target = PathForCreate(to);
        if (!source || !target || !IsPlainFile(*source, false)) return false;
        // Replacing a file takes the same right as writing it.
        struct stat st;
        // When stat fails, usually because nothing has the target name yet, the rename goes ahead.
        // An existing target must be a regular file with its owner's write bit set.
        if (::stat(target->c_str(), &st) == 0 && !(S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0))
            return false;
        return ::rename(source->c_str(), target->c_str()) == 0;
    }

    bool Remove(std::string_view name) override {
        const std::optional<std::string> path = FindExisting(name);
        // unlink goes by the rights of the folder, not of the file, so the write bit is tested
        // here to keep read-only files from being deleted.
        return path && IsPlainFile(*path, true) && ::unlink(path->c_str()) == 0;
    }

private:
    static bool IsPlainFile(const std::string& path, bool writable) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (!writable || (st.st_mode & S_IWUSR) != 0);
    }
};

// Returns a reference to the pointer, so Files reads and SetFileSystem writes the same variable.
// As a local static it is ready even when used while other globals are being built.
IFileSystem*& Installed() {
    static IFileSystem* files = nullptr;
    return files;
}

}  // namespace

IFileSystem& SystemFiles() {
    static PosixFileSystem files;
    return files;
}

IFileSystem& Files() { return Installed() ? *Installed() : SystemFiles(); }

// The pointer is not owned and must stay valid while installed; null brings back SystemFiles.
void SetFileSystem(IFileSystem* files) { Installed() = files; }

}  // namespace platform
