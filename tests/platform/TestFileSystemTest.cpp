// The tests' counting and failing file system: the counts by name and the
// faults other tests rely on.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/FileSystem.h"
#include "support/TempProgramFolder.h"
#include "support/TestFileSystem.h"

namespace {

using testsupport::TestFileSystem;
using Op = TestFileSystem::Op;

// Every test starts with a three-byte map in its folder. Both helpers open through
// platform::Files(), so a TestFileSystem must already exist when they are called for its counts
// and faults to apply.
class TestFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Write("material/m-map11.dat", "map"); }
    static std::unique_ptr<platform::IFile> OpenRead(const char* name) {
        return platform::Files().Open(name, GENERIC_READ, OPEN_EXISTING);
    }
    static std::unique_ptr<platform::IFile> OpenWrite(const char* name) {
        // OPEN_ALWAYS creates a missing file but keeps the contents of an existing one, which the
        // seek test needs to overwrite single bytes of record.dat.
        return platform::Files().Open(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    }
    testsupport::TempProgramFolder folder;
};

TEST_F(TestFileSystemTest, NamesAreTheLastComponentInLowerCase) {
    EXPECT_EQ("m-map11.dat", TestFileSystem::FileName("C:\\a\\material\\M-MAP11.DAT"));
    EXPECT_EQ("save1.dat", TestFileSystem::FileName("/h/material/save1.dat"));
    // Here 0x5C, the backslash's code, is the second byte of a Shift-JIS character; splitting at
    // every such byte would give ".mid".
    EXPECT_EQ("\x83\x5C.mid", TestFileSystem::FileName("C:\\a\\\x83\x5C.mid"));
    EXPECT_EQ("", TestFileSystem::FileName("material\\"));
}

TEST_F(TestFileSystemTest, CountsCallsByNameAndPassesThemOn) {
    TestFileSystem files;
    EXPECT_EQ(&files, &platform::Files());
    {
        auto f = OpenRead("material\\M-MAP11.dat");
        ASSERT_NE(nullptr, f);
        char buffer[8];
        EXPECT_EQ(3, f->Read(buffer, sizeof buffer));
    }
    EXPECT_EQ(nullptr, OpenRead("material\\missing.dat"));
    EXPECT_EQ(1, files.Opens("m-map11.dat"));
    // An open that finds no file is counted too, and the name asked for may be in either case.
    EXPECT_EQ(1, files.Opens("MISSING.DAT"));
    EXPECT_EQ(2, files.Count(Op::Open));
    EXPECT_EQ(1, files.Count(Op::Read, "m-map11.dat"));
    ASSERT_EQ(2u, files.OpenedNames().size());
    // The list keeps each name as the caller passed it, folder and case included.
    EXPECT_EQ("material\\M-MAP11.dat", files.OpenedNames()[0]);

    EXPECT_TRUE(files.Rename("material\\m-map11.dat", "material\\m-map12.dat"));
    EXPECT_EQ(1, files.Count(Op::Rename, "m-map11.dat"));
    // One rename is counted under both its old and its new name.
    EXPECT_EQ(1, files.Count(Op::Rename, "m-map12.dat"));
    EXPECT_EQ("map", folder.Read("material/m-map12.dat"));
    EXPECT_TRUE(files.Remove("material\\m-map12.dat"));
    EXPECT_FALSE(folder.Exists("material/m-map12.dat"));
    // Only injected faults count as failures, so the open of missing.dat above adds nothing.
    EXPECT_EQ(0, files.Failures());
}

TEST_F(TestFileSystemTest, FailsTheChosenCall) {
    TestFileSystem files;
    // The second open of the map fails, the third goes through again.
    files.Fail(Op::Open, "m-map11.dat", 1);
    EXPECT_NE(nullptr, OpenRead("material\\m-map11.dat"));
    EXPECT_EQ(nullptr, OpenRead("material\\m-map11.dat"));
    EXPECT_NE(nullptr, OpenRead("material\\m-map11.dat"));
    EXPECT_EQ(1, files.Failures());

    // From the third write on, every write is short: half its bytes land.
    files.Fail(Op::Write, "out.dat", 2, true);
    {
        auto f = OpenWrite("out.dat");
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(2, f->Write("ab", 2));
        EXPECT_EQ(2, f->Write("cd", 2));
        // The first two writes used up the allowance of 2. From here half is stored: "ef" of four
        // bytes, then "i" of two, which gives "abcdefi".
        EXPECT_EQ(2, f->Write("efgh", 4));
        EXPECT_EQ(1, f->Write("ij", 2));
        auto other = OpenWrite("other.dat");
        EXPECT_EQ(2, other->Write("ok", 2));  // only the named file fails
    }
    EXPECT_EQ("abcdefi", folder.Read("out.dat"));

    // A rename fault also matches on the new name, and the file then stays under its old one.
    files.Fail(Op::Rename, "target.dat");
    EXPECT_FALSE(files.Rename("out.dat", "target.dat"));
    EXPECT_TRUE(folder.Exists("out.dat"));
    // Without a name the fault applies to whichever file is used.
    files.Fail(Op::Read);
    files.Fail(Op::Truncate);
    files.Fail(Op::Remove);
    {
        auto f = OpenWrite("out.dat");
        char c;
        EXPECT_EQ(-1, f->Read(&c, 1));
        EXPECT_FALSE(f->TruncateAtPosition());
    }
    EXPECT_FALSE(files.Remove("out.dat"));
    // One open, two short writes, and one each of rename, read, truncate and remove make 7.
    EXPECT_EQ(7, files.Failures());

    files.ClearFaults();
    EXPECT_TRUE(files.Rename("out.dat", "target.dat"));
}

TEST_F(TestFileSystemTest, SeeksToAPositionAndFailsTheSeek) {
    TestFileSystem files;
    folder.Write("record.dat", "abcdef");
    {
        auto f = OpenWrite("record.dat");
        ASSERT_NE(nullptr, f);
        EXPECT_TRUE(f->SeekTo(2));
        EXPECT_EQ(1, f->Write("X", 1));
        files.Fail(Op::SeekTo, "record.dat");
        EXPECT_FALSE(f->SeekTo(0));
        // Writing X at offset 2 moved the position to 3, and the failed seek leaves it there, so Y
        // replaces "d" and not "a".
        EXPECT_EQ(1, f->Write("Y", 1));  // still where it was
    }
    EXPECT_EQ("abXYef", folder.Read("record.dat"));
    // The failed seek is counted as a call as well.
    EXPECT_EQ(2, files.Count(Op::SeekTo, "record.dat"));
    EXPECT_EQ(1, files.Failures());
}

TEST_F(TestFileSystemTest, UninstallsItself) {
    { TestFileSystem files; }
    // The destructor puts the system's file system back, so counts and faults cannot leak into
    // later tests.
    EXPECT_EQ(&platform::SystemFiles(), &platform::Files());
}

}  // namespace
