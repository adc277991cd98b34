// The file reader, loaded file and writer on a temporary program folder, and
// on a file system whose files misreport their size.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/GetProgramDirectory.h"
#include "engine/SvFileReader.h"
#include "engine/SvFileWriter.h"
#include "engine/SvLoadedFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Paths.h"
#include "support/TempProgramFolder.h"

namespace {

std::string Block(SvFileReader& r) {
    const char* p = r.Lock();
    return p ? std::string(p, r.GetSize() + 6) : std::string("<null>");
}

const std::string kGuard("\0\xFE\xFE\xFE\xEA\0", 6);

TEST(SvFileReader, LoadsTheFileWithTheGuardBytes) {
    testsupport::TempProgramFolder dir;
    dir.Write("empty.dat", "");
    dir.Write("abc.dat", "abc");

    SvFileReader r;
    EXPECT_EQ(1, r.ReadAll());  // closed
    EXPECT_EQ(nullptr, r.Lock());
    EXPECT_EQ(1, r.Unlock());

    ASSERT_TRUE(r.Open("empty.dat", OPEN_EXISTING));
    EXPECT_TRUE(r.IsOpen());
    ASSERT_EQ(0, r.ReadAll());
    EXPECT_EQ(0u, r.GetSize());
    EXPECT_EQ(kGuard, Block(r));
    EXPECT_EQ(0, *r.Lock());

    // A second load replaces the block, found by a full path in any case.
    ASSERT_TRUE(r.Open((GetProgramDirectory() + "ABC.dat").c_str(), OPEN_EXISTING));
    ASSERT_EQ(0, r.ReadAll());
    EXPECT_EQ(3u, r.GetSize());
    EXPECT_EQ("abc" + kGuard, Block(r));
    EXPECT_EQ(0, r.Unlock());
    EXPECT_EQ(1, r.Unlock());

    // Loading again on the same handle reads the file from its start.
    ASSERT_EQ(0, r.ReadAll());
    EXPECT_EQ("abc" + kGuard, Block(r));
    r.Unlock();

    // Closing keeps the block but the size becomes 0.
    r.Close();
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(0u, r.GetSize());
    EXPECT_NE(nullptr, r.Lock());

    EXPECT_FALSE(r.Open("missing.dat", OPEN_EXISTING));
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.Open("..\\abc.dat", OPEN_EXISTING));
}

// Files without the write bit, in a folder without it (an install the
// player does not own) load through both readers. The path layer refuses
// writing to such a file whoever runs the tests, root included.
TEST(SvFileReader, ReadOnlyFilesLoad) {
    testsupport::TempProgramFolder dir;
    dir.Write("data/ro.dat", "read only");
    dir.Write("ro.dat", "read only");
    ASSERT_EQ(0, chmod((dir.Path() + "ro.dat").c_str(), 0444));
    ASSERT_EQ(0, chmod((dir.Path() + "data/ro.dat").c_str(), 0444));
    ASSERT_EQ(0, chmod((dir.Path() + "data").c_str(), 0555));
    EXPECT_EQ(nullptr, platform::Files().Open("ro.dat", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));

    SvFileReader r;
    ASSERT_TRUE(r.Open("ro.dat", OPEN_EXISTING));
    ASSERT_EQ(0, r.ReadAll());
    EXPECT_EQ("read only" + kGuard, Block(r));
    r.Unlock();
    ASSERT_TRUE(r.Open((GetProgramDirectory() + "data\\ro.dat").c_str(), OPEN_EXISTING));
    ASSERT_EQ(0, r.ReadAll());
    EXPECT_EQ(9u, r.GetSize());
    chmod((dir.Path() + "data").c_str(), 0755);  // so that the folder can be removed

    SvLoadedFile f("ro.dat");
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ("read only" + kGuard, Block(f));
}

TEST(SvLoadedFile, LoadsFromTheProgramFolder) {
    testsupport::TempProgramFolder dir;
    dir.Write("material/cell.txt", "[Cell]\r\n");

    SvLoadedFile f("material\\cell.txt");
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(8u, f.GetSize());
    EXPECT_STREQ("material\\cell.txt", f.GetFileName());
    EXPECT_EQ(GetProgramDirectory(), f.GetDirectory());
    EXPECT_EQ(GetProgramDirectory() + "x.bmp", f.MakePath("x.bmp"));

    SvLoadedFile missing("material\\none.txt");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(0u, missing.GetSize());
    EXPECT_EQ(nullptr, missing.Lock());

    SvLoadedFile none;
    EXPECT_FALSE(none.IsOpen());
    EXPECT_TRUE(none.Open("material\\cell.txt", OPEN_EXISTING));
    EXPECT_EQ(GetProgramDirectory() + "material\\cell.txt", none.GetFileName());
}

TEST(SvFileWriter, RewritesAppendsAndKeepsWhatIsNotOverwritten) {
    testsupport::TempProgramFolder dir;
    dir.Write("save1.dat", std::string(100, 'o'));
    const std::string forty(40, 'n');

    SvFileWriter w;
    EXPECT_EQ(1u, w.Write("x", 1));  // closed
    EXPECT_TRUE(w.SeekEnd());

    // Rewrite shorter: closing cuts at the position.
    ASSERT_FALSE(w.Create("save1.dat"));
    EXPECT_EQ(40u, w.Write(forty.data(), 40));
    w.Close();
    EXPECT_EQ(forty, dir.Read("save1.dat"));

    // Append.
    ASSERT_FALSE(w.Create("SAVE1.DAT"));
    EXPECT_FALSE(w.SeekEnd());
    EXPECT_EQ(40u, w.Write(forty.data(), 40));
    EXPECT_EQ(2u, w.WriteNewLine());
    w.Close();
    EXPECT_EQ(forty + forty + "\r\n", dir.Read("save1.dat"));

    // Create keeps the content and starts at the beginning.
    dir.Write("record.dat", "abcdef");
    ASSERT_FALSE(w.Create("record.dat"));
    EXPECT_EQ(2u, w.Write("XY", 2));
    EXPECT_FALSE(w.SeekEnd());
    w.Close();
    EXPECT_EQ("XYcdef", dir.Read("record.dat"));

    // A new file; a missing folder fails; the destructor closes.
    {
        SvFileWriter n;
        ASSERT_FALSE(n.Create("device.dat"));
        n.Write("1", 1);
    }
    EXPECT_EQ("1", dir.Read("device.dat"));
    EXPECT_TRUE(w.Create("nofolder\\x.dat"));
}

TEST(SvFileWriter, SeeksToAPositionTellsItsSizeAndClosesUncut) {
    testsupport::TempProgramFolder dir;
    dir.Write("record.dat", "abcdefgh");
    SvFileWriter w;
    std::uint64_t size = 99;
    EXPECT_FALSE(w.GetSize(size)) << "closed";
    EXPECT_TRUE(w.SeekTo(0)) << "closed";

    ASSERT_FALSE(w.Create("record.dat"));
    ASSERT_TRUE(w.GetSize(size));
    EXPECT_EQ(8u, size);
    // Back to an earlier place: closing cuts there.
    EXPECT_FALSE(w.SeekEnd());
    EXPECT_EQ(3u, w.Write("XYZ", 3));
    EXPECT_FALSE(w.SeekTo(5));
    w.Close();
    EXPECT_EQ("abcde", dir.Read("record.dat"));

    // Closed uncut, a writer at the start leaves the rest of the file.
    ASSERT_FALSE(w.Create("record.dat"));
    EXPECT_EQ(1u, w.Write("Q", 1));
    w.CloseUncut();
    EXPECT_EQ("Qbcde", dir.Read("record.dat"));

    // Past the end: the gap is zero bytes.
    ASSERT_FALSE(w.Create("record.dat"));
    EXPECT_FALSE(w.SeekTo(7));
    EXPECT_EQ(1u, w.Write("!", 1));
    w.Close();
    EXPECT_EQ(std::string("Qbcde\0\0!", 8), dir.Read("record.dat"));
}

// A file system whose one file claims a size and delivers fewer bytes.
class LyingFiles : public platform::IFileSystem {
public:
    struct File : platform::IFile {
        std::uint64_t claimed;
        std::string bytes;
        size_t at = 0;
        bool GetSize(std::uint64_t& size) override {
            size = claimed;
            return true;
        }
        std::int64_t Read(void* buffer, std::size_t count) override {
            size_t n = std::min(count, bytes.size() - at);
            std::memcpy(buffer, bytes.data() + at, n);
            at += n;
            return static_cast<std::int64_t>(n);
        }
        std::int64_t Write(const void*, std::size_t) override { return -1; }
        bool SeekEnd() override { return false; }
        bool SeekTo(std::uint64_t position) override {
            if (position > bytes.size()) return false;
            at = static_cast<size_t>(position);
            return true;
        }
        bool TruncateAtPosition() override { return false; }
    };
    std::uint64_t claimed = 0;
    std::string bytes;
    File* last = nullptr;
    std::unique_ptr<platform::IFile> Open(std::string_view, DWORD, DWORD) override {
        auto f = std::make_unique<File>();
        f->claimed = claimed;
        f->bytes = bytes;
        last = f.get();
        return f;
    }
    LyingFiles() { platform::SetFileSystem(this); }
    ~LyingFiles() override { platform::SetFileSystem(nullptr); }
};

TEST(SvFileReader, ShortReadsAndOversizedFilesFail) {
    LyingFiles files;
    SvFileReader r;

    files.claimed = 3;
    files.bytes = "abc";
    ASSERT_TRUE(r.Open("x", OPEN_EXISTING));
    ASSERT_EQ(0, r.ReadAll());
    EXPECT_EQ("abc" + kGuard, Block(r));
    r.Unlock();

    files.claimed = 10;  // the file ends early: no zero-filled block
    ASSERT_TRUE(r.Open("x", OPEN_EXISTING));
    EXPECT_EQ(1, r.ReadAll());
    EXPECT_EQ(nullptr, r.Lock());
    EXPECT_EQ(0u, r.GetSize());

    // A failed load on a handle that loaded before: nothing loaded, size 0.
    files.claimed = 3;
    ASSERT_TRUE(r.Open("x", OPEN_EXISTING));
    ASSERT_EQ(0, r.ReadAll());
    ASSERT_EQ(3u, r.GetSize());
    files.last->claimed = 10;
    EXPECT_EQ(1, r.ReadAll());
    EXPECT_EQ(0u, r.GetSize());
    EXPECT_EQ(nullptr, r.Lock());

    for (std::uint64_t size : {std::uint64_t{0xFFFFFFFA}, std::uint64_t{0x100000000}}) {
        files.claimed = size;
        ASSERT_TRUE(r.Open("x", OPEN_EXISTING));
        EXPECT_EQ(1, r.ReadAll()) << size;
        EXPECT_EQ(nullptr, r.Lock());
    }
}

}  // namespace
