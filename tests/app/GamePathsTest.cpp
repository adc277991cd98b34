// Paths of the program and material folders, the existence tests and the
// choice of the material folder from Orv.cfg, on a temporary program folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/CSystemConstTable.h"
#include "app/GamePaths.h"
#include "engine/GetProgramDirectory.h"
#include "support/TempProgramFolder.h"

namespace {

// A u8 literal has the type char8_t, which std::string does not take. The cast hands on the same
// bytes, so the folder name stays UTF-8 while the plain literals here are CP932.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(GamePaths, PathsAreNotCut) {
    testsupport::TempProgramFolder dir;
    const std::string program = GetProgramDirectory();
    EXPECT_EQ(program + "Orv.cfg", ExePath("Orv.cfg"));
    EXPECT_EQ(program + "material\\DEF\\fade.bmp", MaterialPathIn("material\\DEF\\", "fade.bmp"));

    // Far beyond 259 characters: nothing is cut.
    const std::string longName(600, 'n');
    EXPECT_EQ(program + longName, ExePath(longName.c_str()));
    // A null name gives the program folder itself, with its closing separator.
    EXPECT_EQ(program, ExePath(nullptr));
}

TEST(GamePaths, ExistenceTests) {
    testsupport::TempProgramFolder dir;
    dir.Write("material/DEF/fade.bmp", "x");
    dir.Write("ro.dat", "x");
    // Without the write bit, FileExistsAt has to answer false for a file that is there, while
    // PathExists still answers true.
    ASSERT_EQ(0, chmod((dir.Path() + "ro.dat").c_str(), 0444));

    EXPECT_TRUE(FileExistsAt(ExePath("material\\DEF\\fade.bmp")));
    EXPECT_TRUE(FileExistsAt(ExePath("MATERIAL\\def\\FADE.BMP")));  // letter case as on Windows
    EXPECT_FALSE(FileExistsAt(ExePath("material\\DEF")));           // a folder is not a file
    EXPECT_FALSE(FileExistsAt(ExePath("missing.dat")));
    EXPECT_FALSE(FileExistsAt(ExePath("ro.dat")));  // does not open for writing
    EXPECT_FALSE(FileExistsAt(ExePath("..\\outside.dat")));
    EXPECT_FALSE(FileExistsAt(nullptr));
    EXPECT_TRUE(PathExists(ExePath("ro.dat")));

    EXPECT_TRUE(DirectoryExistsAt(ExePath("material\\DEF")));
    // A closing separator and another letter case both still find the folder.
    EXPECT_TRUE(DirectoryExistsAt(ExePath("material\\def\\")));
    EXPECT_FALSE(DirectoryExistsAt(ExePath("material\\DEF\\fade.bmp")));
    EXPECT_FALSE(DirectoryExistsAt(ExePath("material\\ABC")));
    EXPECT_FALSE(DirectoryExistsAt(ExePath("..")));  // outside the program folder
    // A name of 5000 letters is longer than common file systems allow. The answer has to be a
    // plain false, with no cut name looked up instead.
    EXPECT_FALSE(DirectoryExistsAt(ExePath(std::string(5000, 'd').c_str())));
}

TEST(GamePaths, SingleFolderNames) {
    EXPECT_TRUE(IsSingleFolderName("ABC"));
    // Trailing blanks are part of the name and do not make it invalid.
    EXPECT_TRUE(IsSingleFolderName("ABC  "));
    // Dots are refused only as the whole name, "." or "..", not inside a longer one.
    EXPECT_TRUE(IsSingleFolderName("a..b"));
    EXPECT_TRUE(IsSingleFolderName("表"));    // 0x95 0x5C: the 0x5C is no separator
    EXPECT_TRUE(IsSingleFolderName("ソフト"));  // ソ is 0x83 0x5C
    EXPECT_FALSE(IsSingleFolderName(""));
    EXPECT_FALSE(IsSingleFolderName("."));
    EXPECT_FALSE(IsSingleFolderName(".."));
    EXPECT_FALSE(IsSingleFolderName("ABC\\DEF"));
    EXPECT_FALSE(IsSingleFolderName("ABC/DEF"));
    EXPECT_FALSE(IsSingleFolderName("..\\.."));
    // Control characters are refused wherever they stand: tab here, then line feed and 0x7F.
    EXPECT_FALSE(IsSingleFolderName("A\tB"));
    EXPECT_FALSE(IsSingleFolderName("ABC\n"));
    EXPECT_FALSE(IsSingleFolderName("A\x7F"));
    EXPECT_FALSE(IsSingleFolderName("\x95\x0A"));  // a lead byte does not hide a line feed
    // The bytes are 0x95 0x5C 0x5C 0x78. The first 0x5C belongs to the two-byte character, the
    // second is a real separator, so the name is refused.
    EXPECT_FALSE(IsSingleFolderName("表\\x"));
}

struct SelectCase {
    const char* label;
    const char* cfg;                  // null: no Orv.cfg
    // The test writes these folders to the disk itself, hence UTF-8; the expected path is in the
    // game's own encoding.
    std::vector<std::string> folders;  // UTF-8 folders below material/
    std::string expected;             // CP932
};

// A SELECT value is used only if it is a single folder name and that folder exists; otherwise the
// answer is DEF, though no row creates that folder. The value is returned as written: "abc" finds
// the folder ABC but gives material\abc\.
TEST(GamePaths, MaterialFolderFromSelect) {
    const std::vector<SelectCase> cases = {
        {"no Orv.cfg", nullptr, {"ABC"}, "material\\DEF\\"},
        {"no SELECT", "OTHER = ABC\r\n", {"ABC"}, "material\\DEF\\"},
        {"existing folder", "SELECT = ABC\r\n", {"ABC"}, "material\\ABC\\"},
        {"folder of another case", "SELECT = abc\r\n", {"ABC"}, "material\\abc\\"},
        {"missing folder", "SELECT = ABC\r\n", {"XYZ"}, "material\\DEF\\"},
        {"quoted", "SELECT = \"ABC\"\r\n", {"ABC"}, "material\\ABC\\"},
        {"trailing blanks name another folder", "SELECT = ABC  \r\n", {"ABC"}, "material\\DEF\\"},
        {"trailing blanks with that folder", "SELECT = ABC  \r\n", {"ABC  "}, "material\\ABC  \\"},
        {"LF-only file", "SELECT = ABC\nOTHER = 1\n", {"ABC"}, "material\\DEF\\"},
        {"parent folder", "SELECT = ..\r\n", {"ABC"}, "material\\DEF\\"},
        {"current folder", "SELECT = .\r\n", {"ABC"}, "material\\DEF\\"},
        {"backslash", "SELECT = ABC\\XYZ\r\n", {"ABC/XYZ"}, "material\\DEF\\"},
        {"slash", "SELECT = ABC/XYZ\r\n", {"ABC/XYZ"}, "material\\DEF\\"},
        {"climbing out", "SELECT = ..\\..\\tmp\r\n", {"ABC"}, "material\\DEF\\"},
        {"empty quoted", "SELECT = \"\"\r\n", {"ABC"}, "material\\DEF\\"},
        {"two-byte name ending in 0x5C", "SELECT = 表\r\n", {U8(u8"表")}, "material\\表\\"},
        {"a load error after SELECT keeps it", "SELECT = ABC\r\nbroken\r\n", {"ABC"}, "material\\ABC\\"},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new program folder, so no folder or Orv.cfg of an earlier row can
        // decide a later one. It must exist before ExePath is called.
        testsupport::TempProgramFolder dir;
        // The file only serves to bring its folder into being.
        for (const std::string& f : c.folders) dir.Write("material/" + f + "/file.dat", "x");
        if (c.cfg) dir.Write("Orv.cfg", c.cfg);
        CSystemConstTable constants;
        // The result is ignored on purpose: rows with no file or a broken line must still lead to
        // a choice from whatever was loaded.
        constants.Load(ExePath("Orv.cfg"), nullptr);
        EXPECT_EQ(c.expected, ChooseMaterialFolder(constants));
    }
}

}  // namespace
