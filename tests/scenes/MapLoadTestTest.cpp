// The map-load test scene on the real application: its load failures, its
// scroll keys read from the application's key device, and the sample's map
// as it appears in the back surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "engine/SvDIB.h"
#include "sample/tool/BmpWriter.h"
#include "sample/tool/TestMap.h"
#include "scenes/RegisterFrontEndScenes.h"
#include "scenes/Scene_MapLoadTest.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"

namespace {

using testsupport::GameAppFixture;

// Built from the iterator range, so zero bytes inside the picture or map data are kept; a
// conversion from a C string would stop at the first one.
std::string Text(const sample::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The cast gives null both when no scene is current and when another type of scene is, so a test
// stops with an exception instead of going through a null pointer.
Scene_MapLoadTest& Scene(GameAppFixture& app) {
    auto* s = dynamic_cast<Scene_MapLoadTest*>(app.Manager().GetScene());
    if (!s) throw std::runtime_error("no map-load test scene");
    return *s;
}

// The text thrown by starting the scene, or "" when nothing was thrown.
std::string StartError(GameAppFixture& app) {
    // Only a thrown text is turned into a result. An exception of another type passes through and
    // fails the test, so it can't be mistaken for a load error.
    try {
        app.Start(SCENE_MAPLOADTEST);
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(MapLoadTestScene, LoadFailuresAreThrownAsMessageTexts) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        const char* error;
    };
    const std::string map = Text(sample::MakeTestMap());
    const std::string chips = Text(sample::WriteBmp8(sample::MakeMapChips()));
    // The damaged maps are cut from the good one: one loses its last three bytes, the other has
    // its first four replaced and keeps its length. With both files absent the map's text is
    // expected, so the map failure has to be reported before the picture's.
    const std::vector<Case> cases = {
        {"nothing there", {}, "Load Map err"},
        {"no map", {{"mapchip1.bmp", chips}}, "Load Map err"},
        {"a cut map", {{"Test.sme", map.substr(0, map.size() - 3)}, {"mapchip1.bmp", chips}}, "Load Map err"},
        {"a map of another format", {{"Test.sme", "MapX" + map.substr(4)}, {"mapchip1.bmp", chips}}, "Load Map err"},
        {"no chip picture", {{"Test.sme", map}}, "Load Mapchip DIB err"},
        {"a chip picture that is no picture", {{"Test.sme", map}, {"mapchip1.bmp", "BM not really"}}, "Load Mapchip DIB err"},
        {"both there", {{"Test.sme", map}, {"mapchip1.bmp", chips}}, ""},
        {"names in another case", {{"TEST.SME", map}, {"MapChip1.BMP", chips}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameAppFixture::Content content = GameAppFixture::EmptyFolder();
        content.files = c.files;
        GameAppFixture app(content);
        // Made after the application and compared as a whole list below, so the scene's start may
        // log exactly one line.
        testsupport::LogRecorder log;
        EXPECT_EQ(c.error, StartError(app));
        // The log line comes first, whatever fails after it.
        EXPECT_EQ(std::vector<std::string>{"Scene_MapLoadTest OnInit()..."}, log.lines);
        // Holds for the failing cases too: a scene whose start threw is still the manager's
        // current one.
        EXPECT_EQ(SCENE_MAPLOADTEST, app.Manager().GetSceneId());
        // An empty text marks the cases that load; only there is the map looked at and a frame
        // run.
        if (*c.error == 0) {
            EXPECT_EQ(sample::kTestMapWidth, Scene(app).GetMap().Width());
            EXPECT_FALSE(app.Frame());
        }
    }
}

class MapLoadTestOnSample : public GameAppFixture {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests can take the scene
        // for granted.
        ASSERT_FALSE(Start(SCENE_MAPLOADTEST));
        ASSERT_EQ(SCENE_MAPLOADTEST, Manager().GetSceneId());
    }

    // Checks that the whole back surface shows the sample map from the
    // scroll position (x, y): each pixel is the pixel of the chip that the
    // upper layer names there, or the lower layer's where the upper one has
    // a hole.
    void ExpectMapShown(int scrollX, int scrollY) {
        SvDIB& chips = Scene(*this).GetPicture(1);
        const int W = sample::kTestMapWidth * 32, H = sample::kTestMapHeight * 32;
        // Both loops stop at five wrong pixels, so a shifted picture doesn't flood the output.
        int wrong = 0;
        for (int y = 0; y < 480 && wrong < 5; ++y) {
            for (int x = 0; x < 640 && wrong < 5; ++x) {
                // The remainder of a negative number is negative in C++, hence the added W and
                // second remainder: with W = 768, position -1 gives -1, then 767. The 0LL widens
                // the sum, which would overflow an int at a scroll position of 2147483647.
                const int mx = static_cast<int>(((0LL + scrollX + x) % W + W) % W);
                const int my = static_cast<int>(((0LL + scrollY + y) % H + H) % H);
                std::uint32_t cell = sample::TestMapCell(1, mx / 32, my / 32);
                if (cell == 0) cell = sample::TestMapCell(0, mx / 32, my / 32);
                // The low byte of a cell is the chip's column and the next byte its row: 0x0203
                // starts at pixel (96, 64) of the picture. Higher bits are ignored, and picture 1
                // is used for both layers.
                const COLORREF want = chips.GetPixel(static_cast<int>(cell & 0xFF) * 32 + mx % 32,
                                                     static_cast<int>((cell >> 8) & 0xFF) * 32 + my % 32);
                const COLORREF got = Back().GetPixel(x, y) & 0xFFFFFF;
                if (got != want) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " instead of " << want;
                    ++wrong;
                }
            }
        }
    }
};

TEST_F(MapLoadTestOnSample, TheFirstFrameShowsTheSampleMap) {
    EXPECT_EQ(0, Scene(*this).GetScrollX());
    EXPECT_EQ(0, Scene(*this).GetScrollY());
    EXPECT_EQ(2, Scene(*this).GetMap().GetLayerCount());
    // Entry 0 is the empty one: the upper layer's holes.
    EXPECT_EQ(nullptr, Scene(*this).GetMap().GetChipPicture(0));
    // Addresses are compared: the map must refer to the scene's own pictures, not to copies.
    EXPECT_EQ(&Scene(*this).GetPicture(1), Scene(*this).GetMap().GetChipPicture(1));
    EXPECT_EQ(&Scene(*this).GetPicture(3), Scene(*this).GetMap().GetChipPicture(3));
    // Fills the surface with a colour other than black, so that a pixel the frame leaves undrawn
    // shows up in the comparison.
    Back().FillRect(RGB(1, 2, 3), 0, 0, 640, 480);
    ASSERT_FALSE(Frame());
    ExpectMapShown(0, 0);
    EXPECT_TRUE(Requests().empty()) << "the scene never ends by itself";
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

// The map is 768 pixels wide, and 2^24 leaves a remainder of 256 when divided by that, so such a
// wrap would shift the picture by 256 pixels. The smallest int is written as a subtraction because
// 2147483648 doesn't fit an int.
TEST_F(MapLoadTestOnSample, ScrollsWrapAroundTheMapsOwnWidth) {
    // 24 chips: a wrap by a multiple of 2^24 pixels would be off here.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {-1, 0}, {-32, -5}, {-32 * 24 * 1000 - 40, 17}, {700, 600}, {-2147483647 - 1, 2147483647}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        Scene(*this).SetScroll(x, y);
        ASSERT_FALSE(Frame(false));  // a frame that is not drawn leaves the picture
        ASSERT_FALSE(Frame());
        ExpectMapShown(x, y);
    }
}

TEST_F(MapLoadTestOnSample, HeldKeysScroll) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        int dx, dy;
    };
    // Opposite keys cancel before the speed applies. Shift doubles the step, Ctrl makes it four
    // times as large and both together eight times; alone they move nothing.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{SDL_SCANCODE_RIGHT}, 1, 0},
        {{SDL_SCANCODE_LEFT}, -1, 0},
        {{SDL_SCANCODE_DOWN}, 0, 1},
        {{SDL_SCANCODE_UP}, 0, -1},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, 1, 0},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_LSHIFT}, 2, 0},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_RSHIFT}, 0, 2},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_LCTRL}, -4, 0},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL}, -8, -8},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL}, 0, 0},
        {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL}, 0, 0},
        {{SDL_SCANCODE_Z, SDL_SCANCODE_X}, 0, 0},
    };
    // The same scene runs through all cases, so steps are measured as differences. Over three
    // frames per case they add up to (-27, -18), where the picture is checked at the end.
    Scene_MapLoadTest& scene = Scene(*this);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.dx) + ", " + ::testing::PrintToString(c.dy));
        for (SDL_Scancode k : c.keys) KeyDown(k);
        // Three frames, because a held key must scroll in every frame and not just when it goes
        // down.
        for (int frame = 1; frame <= 3; ++frame) {
            const int x = scene.GetScrollX(), y = scene.GetScrollY();
            ASSERT_FALSE(Frame(frame != 2));  // logic-only frames read the keys too
            EXPECT_EQ(c.dx, scene.GetScrollX() - x);
            EXPECT_EQ(c.dy, scene.GetScrollY() - y);
        }
        // Released before the next case, whose expected step counts on no other key being down.
        for (SDL_Scancode k : c.keys) KeyUp(k);
        const int x = scene.GetScrollX(), y = scene.GetScrollY();
        ASSERT_FALSE(Frame());
        EXPECT_EQ(x, scene.GetScrollX()) << "released";
        EXPECT_EQ(y, scene.GetScrollY()) << "released";
    }
    // The picture follows the scroll position.
    ExpectMapShown(scene.GetScrollX(), scene.GetScrollY());
}

TEST(MapLoadTestScene, WithoutAnApplicationItThrowsTheText) {
    CMySceneFactory::ClearRegistrations();
    RegisterFrontEndScenes();
    {
        // The manager holds a pointer to the factory, so it is declared second and destroyed
        // first. The block ends both before the shared registrations are cleared.
        CMySceneFactory factory;
        SvSceneManager manager(&factory);
        std::string error;
        try {
            manager.ChangeSceneNow(SCENE_MAPLOADTEST);
        } catch (const char* text) {
            error = text;
        }
        EXPECT_EQ("CMyApp: no application", error);
    }
    CMySceneFactory::ClearRegistrations();
}

TEST(MapLoadTestScene, StepsForTheHeldBits) {
    struct Case {
        int held, dx, dy;
    };
    // Bits 1, 2, 4 and 8 are right, left, down and up; 64 doubles the step and 128 makes it four
    // times as large. So 192 | 10 is left and up at eight times: (-8, -8). Bits 16 and 32 change
    // nothing.
    const std::vector<Case> cases = {
        {0, 0, 0},     {1, 1, 0},    {2, -1, 0},    {3, 0, 0},     {4, 0, 1},       {8, 0, -1},
        {12, 0, 0},    {9, 1, -1},   {64 | 1, 2, 0}, {128 | 4, 0, 4}, {192 | 10, -8, -8}, {192, 0, 0},
        {48 | 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // Neither value is an expected step, so an output that ScrollStep leaves unset is noticed
        // even where 0 is expected.
        int dx = 99, dy = 99;
        Scene_MapLoadTest::ScrollStep(c.held, dx, dy);
        EXPECT_EQ(c.dx, dx);
        EXPECT_EQ(c.dy, dy);
    }
}

TEST(MapLoadTestScene, TheScrollPositionWrapsAtTheEndsOfItsRange) {
    GameAppFixture app;
    ASSERT_FALSE(app.Start(SCENE_MAPLOADTEST));
    Scene_MapLoadTest& scene = Scene(app);
    // Each position is three short of its limit and Ctrl makes the step 4: 2147483644 + 4 wraps to
    // the smallest int, and -2147483645 - 4 to the largest.
    scene.SetScroll(2147483647 - 3, -2147483647 - 1 + 3);
    app.KeyDown(SDL_SCANCODE_RIGHT);
    app.KeyDown(SDL_SCANCODE_UP);
    app.KeyDown(SDL_SCANCODE_LCTRL);
    ASSERT_FALSE(app.Frame());
    EXPECT_EQ(-2147483647 - 1, scene.GetScrollX());
    EXPECT_EQ(2147483647, scene.GetScrollY());
}

}  // namespace
