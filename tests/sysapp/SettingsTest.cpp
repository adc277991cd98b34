/*
 * Starts the application on a chosen settings text and checks the values it comes up with, what it
 * leaves in Setting.ini, and how deep its back surface is. A pass runs Start, then the checks,
 * then Stop: Start stores a newly allocated application in the fixture's pointer, and Stop deletes
 * it and resets the layers for the next pass. The pixel format test needs no application and calls
 * the depth rule directly.
 */
#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "SysAppFixture.h"
#include "platform/files/ProgramFolder.h"
#include "platform/window/ScreenDepth.h"
#include "resources/ResourceIds.h"

namespace sysapptest {
namespace {

using StartTest = SysAppTest;

TEST_F(StartTest, EmptySettingsFileGivesTheDefaults) {
    // The empty string has to come first: Start skips the write for it, so after another case it
    // would run on that case's file.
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

// A program folder deeper than the old 260-byte buffers: its settings are
// read and written where they lie.
TEST_F(StartTest, ADeepProgramFolderKeepsItsSettings) {
    std::string deep = folder.Path() + std::string(120, 'd') + "/";
    // Fills the path up to exactly 261 characters: with 151 so far, 109 letters and the slash are
    // added. Two folder names are used because one name this long would exceed the usual file
    // system limit.
    deep += std::string(261 - deep.size() - 1, 'e') + "/";
    ASSERT_EQ(261u, deep.size());
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "Setting.ini", std::ios::binary) << "[System]\r\nMenuMode=1\r\n";
    platform::SetProgramFolderOverride(deep);

    // Start writes no file here, so a menu mode of 1 can only come from the deep folder; the
    // default is 2.
    Start("");
    EXPECT_EQ(1, app->GetScreenMode().GetMenuMode());
    Command(resources::ID_MENU_POPUP);
    EXPECT_EQ(3, app->GetScreenMode().GetMenuMode());
    std::ifstream in(deep + "Setting.ini", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("[System]\r\nMenuMode=3\r\n", written);
    Stop();
    platform::SetProgramFolderOverride(folder.Path());
}

TEST(ScreenDepth, FourBytePixelsCountAsThirtyTwoBits) {
    // RGB888 carries 24 colour bits in 4 bytes and must report 32, while RGB24 below has the same
    // 24 bits in 3 bytes and stays 24. Both numbers are therefore passed.
    for (Uint32 f : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR888})
        EXPECT_EQ(32, platform::ReportedBitsPerPixel(SDL_BITSPERPIXEL(f), SDL_BYTESPERPIXEL(f))) << SDL_GetPixelFormatName(f);
    EXPECT_EQ(24, platform::ReportedBitsPerPixel(SDL_BITSPERPIXEL(SDL_PIXELFORMAT_RGB24), SDL_BYTESPERPIXEL(SDL_PIXELFORMAT_RGB24)));
    EXPECT_EQ(16, platform::ReportedBitsPerPixel(SDL_BITSPERPIXEL(SDL_PIXELFORMAT_RGB565), SDL_BYTESPERPIXEL(SDL_PIXELFORMAT_RGB565)));
}

using DepthTest = SysAppTest;

TEST_F(DepthTest, BackSurfaceIsAtLeastTwentyFourBitsDeep) {
    // Screen depth, then expected back surface depth: 8 and 16 are raised to 24, 24 and 32 are
    // kept.
    const std::pair<int, int> depths[] = {{16, 24}, {24, 24}, {32, 32}, {8, 24}};
    for (auto [screen, back] : depths) {
        platform::SetScreen(platform::ScreenState{1280, 1024, screen, false});
        Start("");
        EXPECT_EQ(back, app->GetBackSurface().GetBitCount()) << screen;
        EXPECT_EQ(640, app->GetBackSurface().GetWidth());
        EXPECT_EQ(480, app->GetBackSurface().GetHeight());
        Stop();
    }
}

}  // namespace
}  // namespace sysapptest
