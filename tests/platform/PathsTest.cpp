// Game names (CP932, Windows form) turned into paths of this system, on a
// real temporary program folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/files/FileSystem.h"
#include "platform/files/Paths.h"
#include "platform/files/ProgramFolder.h"
#include "support/TempProgramFolder.h"

using platform::FindExisting;
using platform::PathForCreate;

namespace {

// The folder path written with the literals of this file: UTF-8 source text
// (the u8 literals keep it UTF-8 while narrow literals become CP932).
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class PathsTest : public ::testing::Test {
protected:
    // The program folder is "game/" inside the temporary folder, so that a
    // real file lies just outside it.
    void SetUp() override {
        for (const char* f : {"outside.txt", "gamex/a.txt"}) root.Write(f, "outside");
        Write(U8(u8"ソフト/表.txt"), "hyou");
        Write("STAB2.wav", "stab");
        Write("Data.txt", "upper");
        Write("data.txt", "lower");
        Write("material/save1.dat", "save");
        Write("material/Map/RE1F.dat", "realm");
        platform::SetProgramFolderOverride(Game());
    }
    std::string Game() const { return root.Path() + "game/"; }
    void Write(const std::string& name, const std::string& bytes) { root.Write("game/" + name, bytes); }
    std::string Read(const std::string& name) { return root.Read("game/" + name); }

    testsupport::TempProgramFolder root;
};

TEST_F(PathsTest, FindsExistingNamesByTheWindowsRules) {
    struct Case {
        const char* name;                 // CP932, as the game writes it
        std::optional<std::string> file;  // UTF-8, below the folder
    };
    const Case cases[] = {
        // 0x5C as the second byte of ソ and 表 is no separator.
        {"ソフト\\表.txt", U8(u8"ソフト/表.txt")},
        {"ソフト/表.txt", U8(u8"ソフト/表.txt")},
        {".\\ソフト\\\\表.txt", U8(u8"ソフト/表.txt")},
        {"ソフト", U8(u8"ソフト")},
        {"ソフト\\ソ.txt", std::nullopt},
        // Letter case: exact first, else the first in byte order.
        {"stab2.wav", "STAB2.wav"},
        {"Stab2.WAV", "STAB2.wav"},
        {"data.txt", "data.txt"},
        {"Data.txt", "Data.txt"},
        {"DATA.TXT", "Data.txt"},
        {"MATERIAL\\save1.dat", "material/save1.dat"},
        {"material\\map\\re1f.DAT", "material/Map/RE1F.dat"},
        // Staying inside the folder after ".." is fine.
        {"material\\..\\STAB2.wav", "STAB2.wav"},
        // Missing, unconvertible and escaping names.
        {"nothing.dat", std::nullopt},
        {"material\\nothing\\save1.dat", std::nullopt},
        {"abc\x81", std::nullopt},
        {"..\\outside.txt", std::nullopt},
        {"..\\gamex\\a.txt", std::nullopt},
        {"material\\..\\..\\outside.txt", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"/etc/passwd", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = FindExisting(c.name);
        if (!c.file) {
            EXPECT_FALSE(found.has_value()) << *found;
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(Game() + *c.file, *found);
        }
    }
}

TEST_F(PathsTest, FullPathsInsideTheProgramFolderOpen) {
    const std::string folder = platform::ProgramDirectory();
    // "/tmp/ombrel-test-XXXXXX/" in the game's form.
    std::string expected = Game();
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_EQ(expected, folder);
    auto found = FindExisting(folder + "material\\SAVE1.dat");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(Game() + "material/save1.dat", *found);
    EXPECT_EQ(Game() + "material/save1.dat", FindExisting(Game() + "material/save1.dat").value_or(""));
    // A sibling folder whose name starts like the program folder is outside.
    EXPECT_FALSE(FindExisting(folder.substr(0, folder.size() - 1) + "x\\a.txt").has_value());
    EXPECT_FALSE(FindExisting(folder + "..\\outside.txt").has_value());
    EXPECT_FALSE(FindExisting(root.Path() + "outside.txt").has_value());
}

TEST_F(PathsTest, NamesForCreatingKeepTheGivenNameAndMatchFolders) {
    EXPECT_EQ(Game() + "material/New.DAT", PathForCreate("MATERIAL\\New.DAT").value_or(""));
    EXPECT_EQ(Game() + "material/save1.dat", PathForCreate("material\\SAVE1.DAT").value_or(""));
    EXPECT_EQ(Game() + U8(u8"ソフト/ソ.txt"), PathForCreate("ソフト\\ソ.txt").value_or(""));
    EXPECT_FALSE(PathForCreate("missing\\new.dat").has_value());
    EXPECT_FALSE(PathForCreate("..\\new.dat").has_value());
    EXPECT_FALSE(PathForCreate("").has_value());

    // Creating through the file system makes the file under that name.
    auto f = platform::Files().Open("material\\New.DAT", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(3, f->Write("new", 3));
    f.reset();
    EXPECT_EQ("new", Read("material/New.DAT"));
}

TEST_F(PathsTest, LongNamesFailAsMissing) {
    std::string longName(100000, 'a');
    EXPECT_FALSE(FindExisting(longName).has_value());
    EXPECT_EQ(nullptr, platform::Files().Open(longName, GENERIC_READ, OPEN_EXISTING));
    EXPECT_EQ(nullptr, platform::Files().Open(longName, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
}

TEST_F(PathsTest, FilesWithoutTheOwnerWriteBitDoNotOpenForWriting) {
    Write("locked.dat", "x");
    ASSERT_EQ(0, chmod((Game() + "locked.dat").c_str(), 0444));
    EXPECT_EQ(nullptr, platform::Files().Open("locked.dat", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    EXPECT_EQ(nullptr, platform::Files().Open("LOCKED.dat", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
    EXPECT_EQ(nullptr, platform::Files().Open("locked.dat", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    EXPECT_EQ("x", Read("locked.dat"));
    EXPECT_NE(nullptr, platform::Files().Open("locked.dat", GENERIC_READ, OPEN_EXISTING));
    // Folders are not files.
    EXPECT_EQ(nullptr, platform::Files().Open("material", GENERIC_READ, OPEN_EXISTING));
}

TEST_F(PathsTest, RenameReplacesByTheSameRulesAndRemoveDeletes) {
    auto& files = platform::Files();
    // A new file renamed over an old one of another letter case takes the
    // old one's place.
    Write("material/save1.tmp", "new save");
    EXPECT_TRUE(files.Rename("material\\save1.tmp", "MATERIAL\\SAVE1.DAT"));
    EXPECT_EQ("new save", Read("material/save1.dat"));
    EXPECT_FALSE(FindExisting("material\\save1.tmp").has_value());
    EXPECT_FALSE(root.Exists("game/material/SAVE1.DAT"));
    // To a new name, through a trail byte 0x5C.
    Write("a.txt", "a");
    EXPECT_TRUE(files.Rename("a.txt", "ソフト\\ソ.txt"));
    EXPECT_EQ("a", Read(U8(u8"ソフト/ソ.txt")));

    // Refused: a missing source, a folder, names outside, a missing folder,
    // a target without the owner's write bit or one that is a folder.
    Write("b.txt", "b");
    EXPECT_FALSE(files.Rename("missing.txt", "c.txt"));
    EXPECT_FALSE(files.Rename("material", "other"));
    EXPECT_FALSE(files.Rename("b.txt", "..\\b.txt"));
    EXPECT_FALSE(files.Rename("..\\outside.txt", "b2.txt"));
    EXPECT_FALSE(files.Rename("b.txt", "missing\\b.txt"));
    EXPECT_FALSE(files.Rename("b.txt", "material"));
    Write("locked.dat", "x");
    ASSERT_EQ(0, chmod((Game() + "locked.dat").c_str(), 0444));
    EXPECT_FALSE(files.Rename("b.txt", "LOCKED.DAT"));
    EXPECT_EQ("x", Read("locked.dat"));
    EXPECT_EQ("b", Read("b.txt"));
    EXPECT_EQ("outside", root.Read("outside.txt"));

    // Remove: plain files with the write bit, inside the program folder.
    EXPECT_TRUE(files.Remove("B.TXT"));
    EXPECT_FALSE(FindExisting("b.txt").has_value());
    EXPECT_FALSE(files.Remove("b.txt"));
    EXPECT_FALSE(files.Remove("locked.dat"));
    EXPECT_FALSE(files.Remove("material"));
    EXPECT_FALSE(files.Remove("..\\outside.txt"));
    EXPECT_EQ("x", Read("locked.dat"));
    EXPECT_EQ("outside", root.Read("outside.txt"));
}

TEST(ProgramDirectory, KeepsTrailBytesAndRefusesFoldersWithoutACp932Form) {
    testsupport::TempProgramFolder root;
    root.Write(U8(u8"ソフト/表/a.txt"), "a");
    root.Write(U8(u8"한글/a.txt"), "a");
    root.Write("back\\slash/a.txt", "a");

    platform::SetProgramFolderOverride(root.Path() + U8(u8"ソフト/表"));
    std::string message;
    EXPECT_TRUE(platform::CheckProgramDirectory(message));
    EXPECT_EQ("", message);
    const std::string folder = platform::ProgramDirectory();
    EXPECT_EQ("表\\", folder.substr(folder.size() - 3));
    EXPECT_EQ(root.Path() + U8(u8"ソフト/表/a.txt"), FindExisting(folder + "A.TXT").value_or(""));
    EXPECT_EQ(root.Path() + U8(u8"ソフト/表/a.txt"), FindExisting("a.txt").value_or(""));

    for (const std::string& sub : {U8(u8"한글"), std::string("back\\slash")}) {
        SCOPED_TRACE(sub);
        platform::SetProgramFolderOverride(root.Path() + sub);
        EXPECT_EQ("", platform::ProgramDirectory());
        EXPECT_FALSE(platform::CheckProgramDirectory(message));
        EXPECT_NE(std::string::npos, message.find("Shift-JIS"));
    }
    platform::SetProgramFolderOverride(root.Path());
}

}  // namespace
