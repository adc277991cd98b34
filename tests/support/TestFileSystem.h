// The files of the system, seen and disturbed by a test: every call on the
// file system and on the files it opened is counted by kind and file name,
// and a chosen call can be made to fail (an open that finds nothing, a
// short write as on a full disk, a rename refused). Everything else goes
// to the real file system. Installed for its lifetime.
//
// A file name here is the last component of the name the game opened (its
// folders and letter case left out), so Opens("m-map11.dat") counts every
// open of the realm map however its path was built.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileSystem.h"

namespace testsupport {

class TestFileSystem : public platform::IFileSystem {
public:
    enum class Op { Open, GetSize, Read, Write, SeekEnd, Truncate, Rename, Remove, SeekTo };

    TestFileSystem();
    ~TestFileSystem() override;
    TestFileSystem(const TestFileSystem&) = delete;
    TestFileSystem& operator=(const TestFileSystem&) = delete;

    std::unique_ptr<platform::IFile> Open(std::string_view name, DWORD access, DWORD disposition) override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool Remove(std::string_view name) override;

    // Calls of a kind on a file of this name (every file when empty), failed
    // ones included. A rename counts for both of its names.
    int Count(Op op, std::string_view name = {}) const;
    int Opens(std::string_view name) const { return Count(Op::Open, name); }
    // Every name opened, as the game gave it, in order.
    const std::vector<std::string>& OpenedNames() const { return m_opened; }

    // Makes a call fail: the call of kind `op` on a file of this name (any
    // file when empty) after `after` such calls went through, and with
    // `onward` every later one too (a disk that stays full). A failing open
    // gives no file, a failing write writes half its bytes and reports
    // that, a failing read returns -1, the rest return false. Faults add up.
    void Fail(Op op, std::string_view name = {}, int after = 0, bool onward = false);
    // No faults any more; the counts stay.
    void ClearFaults() { m_faults.clear(); }
    // Calls made to fail so far.
    int Failures() const { return m_failures; }

    // The last component of a CP932 name ("\" inside a two-byte character
    // is not a separator; "/" is one too), in ASCII lower case.
    static std::string FileName(std::string_view name);

private:
    class File;
    struct Fault {
        Op op;
        std::string name;  // FileName form; empty for any file
        int after;
        bool onward;
        int seen = 0;      // matching calls so far
        bool done = false;
    };
    // Counts the call; true when it is to fail.
    bool Note(Op op, const std::string& name, const std::string& other = {});

    std::map<std::pair<Op, std::string>, int> m_counts;
    std::vector<std::string> m_opened;
    std::vector<Fault> m_faults;
    int m_failures = 0;
};

}  // namespace testsupport
