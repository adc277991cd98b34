/*
 * Takes the place of the installed file system, counts each call by kind and file name, and checks
 * it against a list of faults. Open, Rename and Remove ask Note first and go on to
 * platform::SystemFiles() only when it lets them. Open wraps the real file in a File, which asks
 * the same Note for its own calls. The counts and faults stay in the TestFileSystem, so it must
 * outlive each File it hands out.
 */
#include "support/TestFileSystem.h"

#include <algorithm>

namespace testsupport {

// A file of the real file system whose calls go through the test's counts
// and faults.
class TestFileSystem::File : public platform::IFile {
public:
    File(TestFileSystem& owner, std::string name, std::unique_ptr<platform::IFile> real)
        : m_owner(owner), m_name(std::move(name)), m_real(std::move(real)) {}

    bool GetSize(std::uint64_t& size) override {
        // Note stands left of && so that the call is counted either way and a failed one never
        // reaches the real file.
        return !m_owner.Note(Op::GetSize, m_name) && m_real->GetSize(size);
    }
    std::int64_t Read(void* buffer, std::size_t count) override {
        return m_owner.Note(Op::Read, m_name) ? -1 : m_real->Read(buffer, count);
    }
    std::int64_t Write(const void* buffer, std::size_t count) override {
        if (!m_owner.Note(Op::Write, m_name)) return m_real->Write(buffer, count);
        // Part of the bytes reach the disk before it gives up.
        const std::int64_t written = m_real->Write(buffer, count / 2);
        // For a count of 5, two bytes are written and at most 2 reported; a negative result passes
        // through.
        return std::min<std::int64_t>(written, static_cast<std::int64_t>(count / 2));
    }
    bool SeekEnd() override { return !m_owner.Note(Op::SeekEnd, m_name) && m_real->SeekEnd(); }
    bool SeekTo(std::uint64_t position) override {
        return !m_owner.Note(Op::SeekTo, m_name) && m_real->SeekTo(position);
    }
    bool TruncateAtPosition() override {
        return !m_owner.Note(Op::Truncate, m_name) && m_real->TruncateAtPosition();
    }

private:
    TestFileSystem& m_owner;
    std::string m_name;
    std::unique_ptr<platform::IFile> m_real;
};

TestFileSystem::TestFileSystem() { platform::SetFileSystem(this); }

TestFileSystem::~TestFileSystem() { platform::SetFileSystem(nullptr); }

std::unique_ptr<platform::IFile> TestFileSystem::Open(std::string_view name, DWORD access, DWORD disposition) {
    // Recorded before the fault check, so refused opens are listed too.
    m_opened.emplace_back(name);
    std::string fileName = FileName(name);
    if (Note(Op::Open, fileName)) return nullptr;
    std::unique_ptr<platform::IFile> real = platform::SystemFiles().Open(name, access, disposition);
    if (!real) return nullptr;
    return std::make_unique<File>(*this, std::move(fileName), std::move(real));
}

bool TestFileSystem::Rename(std::string_view from, std::string_view to) {
    return !Note(Op::Rename, FileName(from), FileName(to)) && platform::SystemFiles().Rename(from, to);
}

bool TestFileSystem::Remove(std::string_view name) {
    return !Note(Op::Remove, FileName(name)) && platform::SystemFiles().Remove(name);
}

int TestFileSystem::Count(Op op, std::string_view name) const {
    const std::string key = FileName(name);
    int n = 0;
    // With an empty key, a rename between two different names adds 2, because Note entered it
    // under both.
    for (const auto& [k, count] : m_counts)
        if (k.first == op && (key.empty() || k.second == key)) n += count;
    return n;
}

void TestFileSystem::Fail(Op op, std::string_view name, int after, bool onward) {
    m_faults.push_back(Fault{op, FileName(name), after, onward});
}

bool TestFileSystem::Note(Op op, const std::string& name, const std::string& other) {
    ++m_counts[{op, name}];
    // Moving a file between folders under the same name counts once.
    if (!other.empty() && other != name) ++m_counts[{op, other}];
    bool fail = false;
    // There is no early exit: each matching fault must advance its own seen count, even when
    // another already fails this call.
    for (Fault& f : m_faults) {
        if (f.op != op || f.done) continue;
        if (!f.name.empty() && f.name != name && f.name != other) continue;
        // With after = 2, seen is 0 and then 1 for the calls let through; the third finds 2 and
        // fails.
        if (f.seen++ < f.after) continue;
        fail = true;
        if (!f.onward) f.done = true;
    }
    // Counts the failed call once, however many faults matched.
    if (fail) ++m_failures;
    return fail;
}

std::string TestFileSystem::FileName(std::string_view name) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;  // the second byte of the character may be 0x5C
            continue;
        }
        if (c == '\\' || c == '/') start = i + 1;
    }
    std::string out(name.substr(std::min(start, name.size())));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace testsupport
