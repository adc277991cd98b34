#include "SysAppFixture.h"

namespace sysapptest {
namespace {

using StartTest = SysAppTest;

TEST_F(StartTest, EmptySettingsFileGivesTheDefaults) {
    for (const char* ini : {"", "\r\n", "[System]\r\n"}) {
        Start(ini);
        EXPECT_EQ(2, app->GetScreenMode().GetMenuMode());
        EXPECT_FALSE(app->GetKeyStick().IsEnabled());
        EXPECT_TRUE(app->IsScreenSaverOK());
        EXPECT_EQ(0, app->GetVSync());
        EXPECT_EQ(1, app->GetVSyncMode());
        EXPECT_EQ(0, app->GetVSyncA());
        EXPECT_EQ(35, app->GetFrameTimer().GetFPS());
        EXPECT_EQ(0, app->GetDrawSkip());
        EXPECT_FALSE(app->GetScreenMode().IsFullScreen());
        EXPECT_FALSE(app->GetBGM().IsCDOpen());
        EXPECT_STREQ("System", app->GetIniFile().GetSection());
        // Nothing is written at start.
        EXPECT_EQ(std::string(ini), Ini());
        Stop();
    }
}

}  // namespace
}  // namespace sysapptest
