#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/CIniFile.h"
#include "engine/GetProgramDirectory.h"
#include "support/DialogRecorder.h"
#include "support/TempProgramFolder.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini.SetPath((GetProgramDirectory() + "Setting.ini").c_str());
        ini.SetSection("System");
    }
    testsupport::TempProgramFolder folder;
    CIniFile ini;
};

TEST_F(IniFileTest, ReadsIntegersAsThePrivateProfileCallsDo) {
    folder.Write("setting.INI",
                 "[SYSTEM]\r\n a = 12 \r\nb=-7x\r\nc=+3\r\nd=abc\r\ne=\r\n[Other]\r\nf=9\r\n");
    struct Case {
        const char* key;
        int value;
    };
    const Case cases[] = {{"A", 12}, {"b", -7}, {"c", 3}, {"d", 0}, {"e", 0}, {"f", 55}, {"missing", 55}};
    for (const Case& c : cases) EXPECT_EQ(c.value, ini.GetInt(c.key, 55)) << c.key;
    ini.SetSection("other");
    EXPECT_EQ(9, ini.GetInt("F", 55));
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(-4, ini.GetInt("MenuMode", -4));
    EXPECT_TRUE(ini.WriteInt("MenuMode", -2147483647 - 1));
    EXPECT_EQ("[System]\r\nMenuMode=-2147483648\r\n", folder.Read("Setting.ini"));
    EXPECT_TRUE(ini.WriteString("Name", "値"));
    EXPECT_TRUE(ini.WriteInt("menumode", 3));
    EXPECT_EQ("[System]\r\nmenumode=3\r\nName=値\r\n", folder.Read("Setting.ini"));
    EXPECT_FALSE(folder.Exists("Setting.ini.tmp"));
}

TEST_F(IniFileTest, FailedWritesReportFalse) {
    folder.Write("Setting.ini/inside", "");  // a folder in the file's place
    EXPECT_FALSE(ini.WriteInt("MenuMode", 1));
    CIniFile outside;
    outside.SetPath("..\\..\\..\\Setting.ini");
    outside.SetSection("System");
    EXPECT_FALSE(outside.WriteInt("MenuMode", 1));
    EXPECT_EQ(7, outside.GetInt("MenuMode", 7));
    ini.SetSection("");
    EXPECT_FALSE(ini.WriteInt("MenuMode", 1));
}

// A settings file without the owner's write bit is read but never replaced,
// whoever runs the program (root too), and the first failed write of a run
// says so in one box naming the file.
TEST_F(IniFileTest, AReadOnlyFileIsReadNotReplacedAndOneBoxNamesIt) {
    testsupport::DialogRecorder boxes;
    const std::string original = "[System]\r\nMenuMode=1\r\n";
    folder.Write("Setting.ini", original);
    const std::string real = folder.Path() + "Setting.ini";
    ASSERT_EQ(0, chmod(real.c_str(), 0444));
    EXPECT_EQ(1, ini.GetInt("MenuMode", 5));
    EXPECT_FALSE(ini.WriteInt("MenuMode", 3));
    EXPECT_FALSE(ini.WriteString("Other", "x"));
    EXPECT_EQ(original, folder.Read("Setting.ini"));
    EXPECT_FALSE(folder.Exists("Setting.ini.tmp"));
    struct stat st;
    ASSERT_EQ(0, stat(real.c_str(), &st));
    EXPECT_EQ(0444u, st.st_mode & 0777u);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("設定ファイルに書き込めません。変更した設定は保存されません。\n\n\"" + GetProgramDirectory() +
                  "Setting.ini\"",
              boxes.Boxes()[0].text);
    EXPECT_EQ(MB_OK | MB_ICONEXCLAMATION, boxes.Boxes()[0].flags);

    // A file that can be written keeps its permissions when replaced.
    ASSERT_EQ(0, chmod(real.c_str(), 0600));
    EXPECT_TRUE(ini.WriteInt("MenuMode", 3));
    EXPECT_EQ("[System]\r\nMenuMode=3\r\n", folder.Read("Setting.ini"));
    ASSERT_EQ(0, stat(real.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    EXPECT_EQ(1u, boxes.Boxes().size());
}

TEST_F(IniFileTest, LongPathsAreKeptAndSectionsCutAtACharacterBoundary) {
    std::string path(258, 'a');
    path += "あ";  // a two-byte character across the old 259-byte limit
    ini.SetPath(path.c_str());
    EXPECT_EQ(path, ini.GetPath());
    std::string section(300, 's');
    ini.SetSection(section.c_str());
    EXPECT_EQ(std::string(255, 's'), ini.GetSection());
}

}  // namespace

namespace {

// Cut and corrupted settings files: reads never fail and give a value or
// the default; a write afterwards keeps the bytes it does not change.
TEST_F(IniFileTest, CutAndCorruptedFilesReadAndWriteSafely) {
    const std::string full = "[System]\r\nMenuMode=3\r\nDrawSkip=1\r\n[BGM]\r\nEnableCD=0\r\n";
    std::vector<std::string> inputs;
    for (size_t n = 0; n <= full.size(); ++n) inputs.push_back(full.substr(0, n));
    inputs.push_back(std::string("[System]\0MenuMode=1\r\n", 21));
    inputs.push_back("[System\r\nMenuMode=1\r\n");
    inputs.push_back("]System[\r\n=\r\n==\r\nMenuMode\r\n");
    inputs.push_back(std::string(100000, '[') + "\n");
    inputs.push_back("[System]\r\nMenuMode=" + std::string(5000, '9') + "\r\n");
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
    inputs.push_back(junk);
    for (const std::string& in : inputs) {
        folder.Write("Setting.ini", in);
        ini.SetSection("System");
        int mode = ini.GetInt("MenuMode", 2);
        // An empty value reads 0; the wrapped digits of a huge one read anything.
        EXPECT_TRUE((mode >= 0 && mode <= 3) || in.find("99999") != std::string::npos) << mode;
        ASSERT_TRUE(ini.WriteInt("VSync", 1));
        EXPECT_EQ(1, ini.GetInt("VSync", 0));
        std::string out = folder.Read("Setting.ini");
        EXPECT_GE(out.size(), in.size()) << "nothing is lost";
    }
}

}  // namespace
