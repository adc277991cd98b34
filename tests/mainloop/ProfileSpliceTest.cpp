// The fault handler's way of setting the crash marker gives the same file
// as the settings layer's own write.
#include "platform/files/ProfileSplice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/files/ProfileFile.h"

namespace {

TEST(ProfileSpliceTest, SetsTheKeyAsTheSettingsFileDoes) {
    // Several texts hold something a plain search would take for the key: Break=5 under [System],
    // the commented Break=9 and Break=8, and BreakX=7. Others vary line ends, letter case, spacing
    // and a missing final line end.
    const char* texts[] = {
        "",
        "[System]\r\nDrawSkip=1\r\n",
        "[System]\r\nDrawSkip=1",
        "[C++Exception]\r\nBreak=0\r\n",
        "[c++exception]\r\n  break  =  0  \r\nOther=2\r\n",
        "[C++Exception]\r\n\r\n[System]\r\nBreak=5\r\n",
        "[C++Exception]\r\nOther=1\r\n\r\n\r\n[System]\r\n",
        "[C++Exception]\r\nOther=1",
        "[ C++Exception ]\nBreak=3\n[C++Exception]\nBreak=4\n",
        "; Break=9\r\n[C++Exception]\r\n;Break=8\r\nBreakX=7\r\n",
        "[C++Exception]\rBreak=1\r",
        "no header\r\nBreak=2",
        "[C++Exception\r\nBreak=2\r\n",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // The settings layer's own result is the reference, so no expected bytes are spelled out
        // here.
        platform::ProfileText expected(t);
        expected.Set("C++Exception", "Break", "1");
        char out[512];
        std::size_t n = platform::SpliceProfileValue(t, std::strlen(t), "C++Exception", "Break", "1", out, sizeof(out));
        // The splice reports a length, and only the first n bytes of out are compared.
        EXPECT_EQ(std::string(out, n), expected.Text());
    }
}

TEST(ProfileSpliceTest, TooLittleRoomGivesNothing) {
    const char* t = "[System]\r\nDrawSkip=1\r\n";
    platform::ProfileText expected(t);
    expected.Set("C++Exception", "Break", "1");
    // The buffer has exactly the size of the expected text, so no room for a terminating zero is
    // asked for. One byte less must give 0, not a shortened file.
    std::string out(expected.Text().size(), '\0');
    EXPECT_EQ(platform::SpliceProfileValue(t, std::strlen(t), "C++Exception", "Break", "1", out.data(), out.size()),
              out.size());
    EXPECT_EQ(platform::SpliceProfileValue(t, std::strlen(t), "C++Exception", "Break", "1", out.data(), out.size() - 1),
              0u);
}

}  // namespace
