/*
 * Checks INI-style settings, first as text in memory through ProfileText, then on disk, where a
 * missing file reads as the default and a successful write leaves no .tmp file behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/ProfileFile.h"
#include "support/TempProgramFolder.h"

using platform::ProfileText;

TEST(ProfileText, ReadsWithTheProfileRules) {
    ProfileText t("; comment\r\n[system]\r\n  bJoyPad = 1 \r\nDrawSkip=-2x\r\nFps=+35\r\nEmpty=\r\n[Other]\r\nbJoyPad=9\r\n");
    EXPECT_EQ(1, t.GetInt("System", "BJOYPAD", 7));
    // The number ends at the first character that is not a digit, so "-2x" gives -2, not the
    // default 7.
    EXPECT_EQ(-2, t.GetInt("SYSTEM", "drawskip", 7));
    EXPECT_EQ(35, t.GetInt("System", "Fps", 7));
    // A key present without a value reads as 0; the default is for a missing key or section.
    EXPECT_EQ(0, t.GetInt("System", "Empty", 7));
    EXPECT_EQ(7, t.GetInt("System", "Missing", 7));
    EXPECT_EQ(7, t.GetInt("Nowhere", "bJoyPad", 7));
    EXPECT_EQ(9, t.GetInt("other", "bJoyPad", 7));
    EXPECT_EQ(0, t.GetInt("System", "; comment", 0));
}

TEST(ProfileText, WritesInPlaceAtSectionEndOrAsNewSection) {
    ProfileText t("; keep me\r\n[System]\r\nA = 1\r\nB=2\r\n\r\n[BGM]\r\nC=3\r\n");
    // The whole line is replaced: "A = 1" becomes "a=5".
    t.Set("system", "a", "5");
    // A new key goes before the section's trailing blank line.
    t.Set("System", "D", "4");
    t.Set("DirectDraw", "DDraw", "1");
    t.Set("BGM", "E", "6");
    EXPECT_EQ("; keep me\r\n[System]\r\na=5\r\nB=2\r\nD=4\r\n\r\n[BGM]\r\nC=3\r\nE=6\r\n[DirectDraw]\r\nDDraw=1\r\n",
              t.Text());
    ProfileText noEnd("[S]\r\nX=1");
    noEnd.Set("S", "Y", "2");
    EXPECT_EQ("[S]\r\nX=1\r\nY=2\r\n", noEnd.Text());
}

TEST(ProfileFile, CreatesReplacesAndReportsFailure) {
    testsupport::TempProgramFolder dir;
    std::string path = dir.Path() + "Setting.ini";
    EXPECT_EQ(3, platform::GetProfileInt(path, "System", "K", 3));
    ASSERT_TRUE(platform::WriteProfileString(path, "System", "K", "12"));
    EXPECT_EQ(12, platform::GetProfileInt(path, "System", "K", 3));
    EXPECT_EQ("[System]\r\nK=12\r\n", dir.Read("Setting.ini"));
    EXPECT_FALSE(dir.Exists("Setting.ini.tmp"));
    EXPECT_FALSE(platform::WriteProfileString(dir.Path() + "no/such/folder/x.ini", "S", "K", "1"));
}
