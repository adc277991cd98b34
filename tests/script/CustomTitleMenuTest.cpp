// The custom title menu under the real scene manager with its real
// selection list: title.dat's areas drawn into the base and work surfaces
// and read back from pixels and recorded texts, the drawing state kept
// across statements, frames and menus, the calculator's names, the
// pictures of CG, the error box, and the result the list hands down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CustomTitleMenuFixture.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/GamePaths.h"
#include "engine/SvApp.h"
#include "engine/SvDIB.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/sound/Sound.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "sample/tool/BmpWriter.h"
#include "sample/tool/Picture.h"
#include "script/CTitleMenuCalc.h"
#include "script/CTitleMenuReader.h"
#include "support/HeadlessApp.h"

namespace {

using titlemenutest::MenuFixture;

constexpr COLORREF kGrey = 0x7F7F7F;

class CustomTitleMenu : public MenuFixture {
protected:
    std::string Caption() {
        char text[256] = {};
        GetWindowTextA(App().GetHandle(), text, sizeof text);
        return text;
    }
    // The texts drawn with this string.
    std::vector<testsupport::TextRecorder::Drawn> Drawn(const std::string& text) {
        std::vector<testsupport::TextRecorder::Drawn> out;
        for (const auto& d : texts.All())
            if (d.text == text) out.push_back(d);
        return out;
    }
    // A 24-bit BMP in the program folder: red, with a 4x4 square of the
    // colour at (2, 2).
    void Write24(const std::string& name, COLORREF square) {
        SvDIB picture;
        picture.Create(8, 8, 24);
        picture.FillRect(RGB(200, 0, 0), 0, 0, 8, 8);
        picture.FillRect(square, 2, 2, 6, 6);
        picture.SaveBMP(ExePath(name.c_str()), false);
    }
    // An 8-bit BMP: index 2 (red) with a 4x4 square of index 1 (the colour)
    // at (2, 2); index 0 is black and unused.
    void Write8(const std::string& name, sample::Rgb square) {
        sample::Picture picture(8, 8, {{0, 0, 0}, square, {200, 0, 0}});
        picture.FillRect(0, 0, 8, 8, 2);
        picture.FillRect(2, 2, 4, 4, 1);
        const sample::Bytes bytes = sample::WriteBmp8(picture);
        Folder().Write(name, std::string(bytes.begin(), bytes.end()));
    }
};

// The stub below the menu: it calls the menu once and records how it came
// back.
struct BelowRecord {
    int resumedWith = 0;
    int param0 = 0;
    int frame = 0;
};
BelowRecord g_below;
bool g_called = false;

class Below : public CScene {
public:
    void Check() override {
        if (g_called) return;
        g_called = true;
        GetManager()->CallScene(SCENE_CUSTOMTITLEMENU);
    }
    void OnDraw(SvDIB*) override {}
    void OnResume(int endedId) override {
        g_below.resumedWith = endedId;
        g_below.param0 = static_cast<int>(GetManager()->GetParams()[0]);
    }
};

TEST_F(CustomTitleMenu, PositionsAreRelativeWithAPlusAndAbsoluteOtherwise) {
    StartMenu({"[OnInit]",
               "TEXTFAST 100,200,16,255,255,255,\"A\"",
               "TEXTFAST +10,+5,,,,,\"B\"",
               "TEXTFAST -10,+0,,,,,\"C\"",
               "TEXTFAST +1+2*3,-3,,,,,\"D\""});
    const auto a = Drawn("A"), b = Drawn("B"), c = Drawn("C"), d = Drawn("D");
    ASSERT_EQ(1u, a.size());
    ASSERT_EQ(1u, b.size());
    ASSERT_EQ(1u, c.size());
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ(100, a[0].x);
    EXPECT_EQ(200, a[0].y);
    EXPECT_EQ(110, b[0].x);
    EXPECT_EQ(205, b[0].y);
    EXPECT_EQ(-10, c[0].x);
    EXPECT_EQ(205, c[0].y);
    EXPECT_EQ(-3, d[0].x);  // -10 + (1 + 2 * 3)
    EXPECT_EQ(-3, d[0].y);
}

TEST_F(CustomTitleMenu, PositionArithmeticWrapsInThirtyTwoBits) {
    StartMenu({"[OnInit]", "TEXTFAST 1,2,16,0,0,0,\"A\"", "TEXTFAST +2147483647,+0,,,,,\"B\"",
               "LINE 10,0,-2147483648,0", "FPS -2147483648"});
    const auto b = Drawn("B");
    ASSERT_EQ(1u, b.size());
    EXPECT_EQ(-2147483647 - 1, b[0].x);
    // 10 - (-2^31): the end point wraps round to the negative side.
    EXPECT_EQ(-2147483638, GetTitleMenuDrawState().endX);
    EXPECT_EQ(0, GetTitleMenuDrawState().endY);
    EXPECT_EQ(1, App().GetFrameTimer().GetFPS());  // |-2^31| wraps; the timer keeps 1..120
    App().GetFrameTimer().SetFPS(35);
}

TEST_F(CustomTitleMenu, LineEndsAreRelativeAtZeroOrLessAndTheEndPointIsNotDrawn) {
    StartMenu({"[OnInit]",
               "LINE 50,50,0,0,255,0,0",          // both ends 0: the start itself
               "LINE 100,60,-20,60,0,0,255",     // 20 right of the start
               "LINE 100,80,130,-10,0,255,0",    // absolute x, 10 below
               "LINERECT 200,200,-10,-10,255,255,0"});
    SvDIB& base = Menu()->GetBaseSurface();
    for (int x = 45; x <= 55; ++x) EXPECT_EQ(kGrey, At(base, x, 50)) << x;
    EXPECT_EQ(kGrey, At(base, 99, 60));
    for (int x = 100; x <= 119; ++x) EXPECT_EQ(RGB(0, 0, 255), At(base, x, 60)) << x;
    EXPECT_EQ(kGrey, At(base, 120, 60));
    EXPECT_EQ(RGB(0, 255, 0), At(base, 100, 80));
    EXPECT_EQ(kGrey, At(base, 130, 90));  // the end point
    // The outline's four corners; the last side ends on its start.
    for (auto [x, y] : {std::pair{200, 200}, {210, 200}, {210, 210}, {200, 210}, {205, 200}, {200, 205}})
        EXPECT_EQ(RGB(255, 255, 0), At(base, x, y)) << x << "," << y;
    EXPECT_EQ(kGrey, At(base, 205, 205));
}

TEST_F(CustomTitleMenu, ItemRectanglesFromRelativeEndsHitWithTheirEdges) {
    // The game's mouse reads SDL's pointer, which needs a window of SDL's;
    // 640x480 maps one to one.
    SDL_Window* pointerWindow = SDL_CreateWindow("menu", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, pointerWindow) << SDL_GetError();
    testsupport::MoveMouseTo(App().GetHandle(), 600, 20);
    StartMenu({"[OnInit]", "IDMAP 7,200,300,-160,-24"});
    Frame();
    struct Point {
        int x, y, expected;
    };
    // Outside points first: once the item is current, the hit test falls
    // back to it.
    const std::vector<Point> points = {{199, 300, -1}, {200, 299, -1}, {361, 324, -1}, {360, 325, -1},
                                       {200, 300, 7},  {360, 324, 7},  {360, 300, 7},  {200, 324, 7}};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        testsupport::MoveMouseTo(App().GetHandle(), p.x, p.y);
        Frame();
        EXPECT_EQ(p.expected, List()->HitTest().id);
    }
    EndScenes();
    SDL_DestroyWindow(pointerWindow);
}

TEST_F(CustomTitleMenu, DrawingStateStaysAcrossStatementsFramesAndMenus) {
    StartMenu({"[OnInit]",
               "var kept = 5",
               "TEXTFAST 10,20,24,10,20,300,\"A\"",
               "LINE +0,+100,-5,0,,,",  // no colour: the text's
               "[OnDraw]",
               "TEXTFAST +1,+0,,,,,\"B\""});
    EXPECT_EQ(RGB(10, 20, 255), At(Menu()->GetBaseSurface(), 10, 120));
    RunFrames(2);
    const auto b = Drawn("B");
    ASSERT_EQ(2u, b.size());
    EXPECT_EQ(11, b[0].x);
    EXPECT_EQ(12, b[1].x);
    EXPECT_EQ(120, b[1].y);
    EXPECT_EQ(24, b[1].height);
    EXPECT_EQ(RGB(10, 20, 255), b[1].colour);  // kept within 0..255

    EndScenes();
    texts.Clear();
    StartMenu({"[OnInit]", "TEXTFAST +0,+0,,,,,\"C\"", "VARCAPTION kept"});
    const auto c = Drawn("C");
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ(12, c[0].x);
    EXPECT_EQ(120, c[0].y);
    EXPECT_EQ(24, c[0].height);
    EXPECT_EQ(RGB(10, 20, 255), c[0].colour);
    // The variables do not outlive the next menu's start.
    EXPECT_EQ("userDump: var kept not found", Caption());
}

TEST_F(CustomTitleMenu, ClsAndFillRectInOnDrawShowFromTheNextFrame) {
    StartMenu({"[OnDraw]", "CLS 0x102030", "FILLRECT 0,0,-10,-10,200,100,50", "CLS"});
    Frame();
    EXPECT_EQ(kGrey, At(Back(), 320, 100));
    EXPECT_EQ(kGrey, At(Back(), 5, 5));
    Frame();
    // Written 0xRRGGBB; the second CLS clears to the same colour again and
    // wipes the rectangle of its own frame.
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), At(Back(), 320, 100));
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), At(Back(), 5, 5));
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), At(Menu()->GetBaseSurface(), 5, 5));
}

TEST_F(CustomTitleMenu, FillRectShowsInTheNextFrameAndStays) {
    StartMenu({"[OnInit]", "var n = 0", "[OnDraw]", "let n = n + 1", "FILLRECT 0,0,-10,-10,200,100,50"});
    Frame();
    EXPECT_EQ(kGrey, At(Back(), 5, 5));
    RunFrames(2);
    EXPECT_EQ(RGB(200, 100, 50), At(Back(), 5, 5));
    EXPECT_EQ(RGB(200, 100, 50), At(Back(), 9, 9));
    EXPECT_EQ(kGrey, At(Back(), 10, 10));
    EXPECT_EQ(3, Variable("n"));
}

TEST_F(CustomTitleMenu, FrameMergeHalvesItsValueWithinZeroTo256) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"FRAMEMERGE", 24}, {"FRAMEMERGE 256", 128}, {"FRAMEMERGE 0", 0},    {"FRAMEMERGE 255", 127},
        {"FRAMEMERGE 1", 0}, {"FRAMEMERGE 9999", 128}, {"FRAMEMERGE -7", 0}, {"FRAMEMERGE 100", 50}};
    for (const auto& [line, opacity] : cases) {
        SCOPED_TRACE(line);
        EndScenes();
        StartMenu({"[OnInit]", line});
        EXPECT_EQ(opacity, Menu()->GetWorkSurface().GetOpacity());
    }
}

TEST_F(CustomTitleMenu, FrameMergeBlendsTheNewFrameOverTheLastOne) {
    StartMenu({"[OnInit]", "FRAMEMERGE 128", "CLS 0xC8C8C8"});
    Back().FillRect(RGB(0, 0, 0), 0, 0, 640, 480);
    Frame();
    const COLORREF c = At(Back(), 320, 100);
    EXPECT_NEAR(100, GetRValue(c), 2);
    EXPECT_NEAR(100, GetBValue(c), 2);
}

TEST_F(CustomTitleMenu, PictureOpacityComesFromAlphaPlusOneHalved) {
    Write24("p.bmp", RGB(0, 0, 255));
    const std::vector<std::pair<int, int>> cases = {{255, 128}, {256, 128}, {1, 1}, {0, 0}, {2, 1}, {1000, 128}, {-5, 0}};
    for (const auto& [alpha, opacity] : cases) {
        SCOPED_TRACE(alpha);
        EndScenes();
        StartMenu({"[OnInit]", "CG 0,0,\"p.bmp\",-1," + std::to_string(alpha)});
        SvDIB* picture = Menu()->FindCachedPicture(ExePath("p.bmp"));
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(opacity, picture->GetOpacity());
    }
    // -1 leaves the picture's opacity as it is.
    EndScenes();
    StartMenu({"[OnInit]", "CG 0,0,\"p.bmp\",-1,-1"});
    EXPECT_EQ(128, Menu()->FindCachedPicture(ExePath("p.bmp"))->GetOpacity());
}

TEST_F(CustomTitleMenu, PictureColourOnADeepPictureBecomesSeeThrough) {
    // The colour operand is a Windows colour: 0x00BBGGRR.
    Write24("deep.bmp", RGB(0x10, 0x20, 0x30));
    StartMenu({"[OnInit]", "CG 100,100,\"deep.bmp\",-1,-1,0x302010", "CG 200,100,\"deep.bmp\""});
    SvDIB& base = Menu()->GetBaseSurface();
    SvDIB* picture = Menu()->FindCachedPicture(ExePath("deep.bmp"));
    ASSERT_NE(nullptr, picture);
    EXPECT_TRUE(picture->HasAlpha());
    // Drawn through its per-pixel alpha: 255 is opaque within a step.
    auto red = [&](int x, int y) { return GetRValue(At(base, x, y)) >= 199 && (At(base, x, y) & 0xFFFF00) == 0; };
    for (int x0 : {100, 200}) {
        SCOPED_TRACE(x0);
        EXPECT_TRUE(red(x0, 100));
        EXPECT_TRUE(red(x0 + 7, 107));
        EXPECT_EQ(kGrey, At(base, x0 + 2, 102));  // the settings stay with the picture
        EXPECT_EQ(kGrey, At(base, x0 + 5, 105));
    }
    // The same colour with red and blue exchanged is another colour.
    EndScenes();
    StartMenu({"[OnInit]", "CG 100,100,\"deep.bmp\",-1,-1,0x102030"});
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), At(Menu()->GetBaseSurface(), 102, 102));
}

TEST_F(CustomTitleMenu, PictureColourOnAPalettePictureMovesToIndexZero) {
    Write8("pal.bmp", {0x10, 0x20, 0x30});
    StartMenu({"[OnInit]", "CG 100,100,\"pal.bmp\",1,-1,0x302010"});
    SvDIB* picture = Menu()->FindCachedPicture(ExePath("pal.bmp"));
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(8, picture->GetBitCount());
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), picture->GetPaletteColor(0) & 0xFFFFFF);
    EXPECT_TRUE(picture->IsColorKeyEnabled());
    SvDIB& base = Menu()->GetBaseSurface();
    EXPECT_EQ(RGB(200, 0, 0), At(base, 100, 100));
    EXPECT_EQ(kGrey, At(base, 103, 103));  // index 0 is the key
    // Key 0 switches the key off again: the square shows.
    EndScenes();
    StartMenu({"[OnInit]", "CG 100,100,\"pal.bmp\",0"});
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), At(Menu()->GetBaseSurface(), 103, 103));
}

TEST_F(CustomTitleMenu, AMissingPictureIsReportedOnceOverSeveralFrames) {
    StartMenu({"[OnDraw]", "   CG 0,0,\"none.bmp\" // the logo"});
    RunFrames(4);
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    const testsupport::RecordedBox& box = Dialogs().Boxes()[0];
    EXPECT_EQ(std::string("画像が見つかりません\n\n  Area:[OnDraw]\n  Line:2\n  【CG】\n\n") +
                  "CG 0,0,\"none.bmp\" // the logo",
              box.text);
    EXPECT_EQ(MB_OKCANCEL | MB_ICONHAND, box.flags);
    EXPECT_EQ(nullptr, Menu()->FindCachedPicture(ExePath("none.bmp")));
}

TEST_F(CustomTitleMenu, PicturesOutsideTheProgramFolderAreNotReached) {
    // A real picture one folder up: the name from the script must not reach it.
    const std::filesystem::path outside =
        std::filesystem::path(Folder().Path()).parent_path().parent_path() / "ombrel_ctm_outside.bmp";
    {
        SvDIB picture;
        picture.Create(4, 4, 24);
        picture.SaveBMP(ExePath("inside.bmp"), false);
        std::filesystem::copy_file(std::filesystem::path(Folder().Path()) / "inside.bmp", outside,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    StartMenu({"[OnInit]", "CG 0,0,\"..\\ombrel_ctm_outside.bmp\"", "CG 0,0,\"inside.bmp\""});
    std::filesystem::remove(outside);
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ(0u, Dialogs().Boxes()[0].text.find("画像が見つかりません"));
    EXPECT_NE(nullptr, Menu()->FindCachedPicture(ExePath("inside.bmp")));
}

TEST_F(CustomTitleMenu, NamesOfTheCalculator) {
    StartMenu({"[OnInit]", "var a = 0", "var c = 0", "var neg = 0", "var id = 0", "var f = 0", "var lit = 0",
               "[OnDraw]", "let a = rnd", "let c = cnt", "let neg = -cnt", "let id = ID", "let f = fps",
               "let lit = -5+a*0"});
    RunFrames(3, false);  // logic only: counted all the same
    EXPECT_EQ(3, Menu()->GetFrameCount());
    Frame();
    EXPECT_EQ(4, Variable("c"));
    EXPECT_EQ(-4, Variable("neg"));
    EXPECT_EQ(-1, Variable("id"));
    EXPECT_EQ(App().GetFrameTimer().GetFPS(), Variable("f"));
    EXPECT_EQ(-5, Variable("lit"));
    EXPECT_GE(Variable("a"), 0);
    EXPECT_LE(Variable("a"), 0xFFFFFE);
}

TEST_F(CustomTitleMenu, RandomNumbersStayWithinTheirRange) {
    StartMenu({"[OnInit]"});
    CTitleMenuReader reader;
    const std::string text = "rnd";
    int low = 0x7FFFFFFF, high = -1;
    for (int i = 0; i < 5000; ++i) {
        reader.SetText(text.data(), static_cast<int>(text.size()));
        const int v = reader.ReadInt(-1);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 16777214);
    EXPECT_GT(high - low, 1 << 20);  // not one number
}

TEST_F(CustomTitleMenu, AreasOfTheItemsAndTheChangeArea) {
    StartMenu({"[OnInit]", "var none = 0", "var five = 0", "var old = 99", "var changes = 0",
               "IDMAP 3,100,100,-50,-20", "IDMAP 5,100,150,-50,-20",
               "[OnChangeEx]", "let old = ID", "let changes = changes + 1",
               "[On_-1]", "let none = none + 1",
               "[On_5]", "let five = five + 1"});
    // The list starts on item 0, which no item has: no current item.
    RunFrames(2);
    EXPECT_EQ(2, Variable("none"));
    EXPECT_EQ(0, Variable("changes"));
    FrameWithKey(SDL_SCANCODE_DOWN);  // no current item: down takes the last
    EXPECT_EQ(5, List()->GetCurrentId());
    EXPECT_EQ(1, Variable("changes"));
    EXPECT_EQ(-1, Variable("old"));  // the change area sees the item before
    EXPECT_EQ(1, Variable("five"));
    EXPECT_EQ(5, Menu()->GetItemId());
    Frame();
    FrameWithKey(SDL_SCANCODE_UP);
    EXPECT_EQ(3, Menu()->GetItemId());
    EXPECT_EQ(5, Variable("old"));
    EXPECT_EQ(2, Variable("changes"));
    EXPECT_EQ(2, Variable("five"));
    EXPECT_EQ(2, Variable("none"));
    // The line of the current item.
    const auto line = Drawn("項目ID[3]を選択中です。");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(40, line.back().x);
    EXPECT_EQ(460, line.back().y);
    EXPECT_EQ(16, line.back().height);
    EXPECT_EQ(RGB(200, 255, 255), line.back().colour);
    EXPECT_FALSE(Drawn("項目ID[-1]を選択中です。").empty());
}

TEST_F(CustomTitleMenu, TheChosenItemReachesTheSceneBelowFiveFramesLater) {
    g_below = {};
    g_called = false;
    CMySceneFactory::Register(SCENE_FONTTEST, []() -> CScene* { return new Below; });
    WriteMenu({"[OnInit]", "IDMAP 4,100,100,-50,-20", "IDMAP 6,100,150,-50,-20"});
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    Frame();  // asks for the call
    Frame();  // the menu starts; the list's first frame takes no input
    ASSERT_NE(nullptr, Menu());
    FrameWithKey(SDL_SCANCODE_RIGHT);  // the last item
    Frame();
    FrameWithKey(SDL_SCANCODE_Z);  // chosen
    EXPECT_EQ(-1, Param0());
    RunFrames(4);
    EXPECT_EQ(-1, Param0());
    EXPECT_EQ(0, g_below.resumedWith);
    Frame();  // the fifth frame after the choice writes the result
    EXPECT_EQ(6, Param0());
    Frame();  // the return: the menu keeps it and ends
    EXPECT_EQ(SCENE_CUSTOMTITLEMENU, g_below.resumedWith);
    EXPECT_EQ(6, g_below.param0);
    EXPECT_EQ(SCENE_FONTTEST, Manager().GetSceneId());
}

TEST_F(CustomTitleMenu, AMissingTitleFileStopsTheProgram) {
    try {
        Start(SCENE_CUSTOMTITLEMENU);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ("Load CustomFileData failed", message);
    }
}

TEST_F(CustomTitleMenu, AnEmptyTitleFileShowsTheGreyBaseWithoutItems) {
    Folder().Write("title.dat", "");
    ASSERT_FALSE(Start(SCENE_CUSTOMTITLEMENU));
    FrameWithKey(SDL_SCANCODE_Z);
    RunFrames(8);
    ASSERT_NE(nullptr, Menu());  // nothing to choose: the list stays
    EXPECT_EQ(kGrey, At(Back(), 320, 240));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(CustomTitleMenu, AnItemOfIdMinusOneEndsTheFrameWithTheIntegerZero) {
    StartMenu({"[OnDraw]", "IDMAP -1,0,0,-10,-10"});
    try {
        Frame();
        FAIL() << "no exception";
    } catch (int code) {
        EXPECT_EQ(0, code);
    }
}

TEST_F(CustomTitleMenu, LinesOfMoreThan8190BytesStopTheProgram) {
    const std::string fits = "var x = 1" + std::string(8190 - 9, ' ');
    StartMenu({"[OnInit]", fits, "[On_-1]", "let x = x + 1"});
    Frame();
    EXPECT_EQ(2, Variable("x"));
    EndScenes();
    WriteMenu({"[OnInit]", fits + " "});
    try {
        Start(SCENE_CUSTOMTITLEMENU);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ("Line too long", message);
    }
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(CustomTitleMenu, StatementErrorsAreShownWithTheirAreaAndLine) {
    StartMenu({"[OnInit]", "var defined", "let defined 3", "let undefined = 3", "TEXTFAST 0,0,16,0,0,0,\"\"",
               "text 1", "\tlet defined = 4 // fine", "var x = (1+2", "LINE"});
    const std::vector<std::string> expected = {
        "let に右辺値がありません。または左辺を解決できませんでした\n\n  Area:[OnInit]\n  Line:3\n  【let】\n\n"
        "let defined 3",
        "変数 \"undefined\" が未定義\n\n  Area:[OnInit]\n  Line:4\n  【let】\n\nlet undefined = 3",
        "\n\n  Area:[OnInit]\n  Line:5\n  【TEXTFAST】\n\nTEXTFAST 0,0,16,0,0,0,\"\"",
        "コマンドまたはパラメータが違います\n\n  Area:[OnInit]\n  Line:6\n  【text】\n\ntext 1",
    };
    ASSERT_EQ(expected.size(), Dialogs().Boxes().size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], Dialogs().Boxes()[i].text) << i;
    EXPECT_EQ(4, Variable("defined"));
    // An expression error is logged, and the default is used.
    EXPECT_EQ(0, Variable("x"));
    ASSERT_FALSE(log.lines.empty());
    bool logged = false;
    for (const std::string& line : log.lines)
        if (line.rfind(CTitleMenuCalc::kErrorLogPrefix, 0) == 0) logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(CustomTitleMenu, CancelClosesTheWindowAndTheNextLineStillRuns) {
    Dialogs().Answer(IDCANCEL);
    HWND window = App().GetHandle();
    StartMenu({"[OnInit]", "BOGUS", "var after = 7"});
    EXPECT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ(7, Variable("after"));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(CustomTitleMenu, VariablesKeepTheirFirstValueAndFlagsNeedAGame) {
    Scene_GameMain game;
    StartMenu({"[OnInit]", "var v = 3", "var v = 8", "var w", "let F001 = 5", "let F950 = 5", "VARCAPTION v"});
    EXPECT_EQ(3, Variable("v"));
    EXPECT_EQ(0, Variable("w"));
    EXPECT_EQ(0, game.Flag[1]);
    EXPECT_TRUE(Dialogs().Boxes().empty());  // flags are no variables
    EXPECT_EQ("userDump: var v = 3 ok.", Caption());

    App().SetGameState(&game);
    EndScenes();
    StartMenu({"[OnInit]", "let F001 = 5", "let F900 = -2", "var g = F001+F900", "VARCAPTION F001"});
    EXPECT_EQ(5, game.Flag[1]);
    EXPECT_EQ(-2, game.Flag[900]);
    EXPECT_EQ(3, Variable("g"));
    EXPECT_EQ("userDump: var F001 = 5 ok.", Caption());
    App().SetGameState(nullptr);
}

TEST_F(CustomTitleMenu, CaptionsFrameRateTextAngleAndSound) {
    StartMenu({"[OnInit]", "CAPTION Ombrel menu", "FPS -30", "TEXTFAST 5,6,20,1,2,3,\"T\",900",
               "SE \"title\\move.wav\"", "[OnDraw]", "VARCAPTION cnt"});
    EXPECT_EQ("Ombrel menu", Caption());
    EXPECT_EQ(30, App().GetFrameTimer().GetFPS());
    const auto t = Drawn("T");
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(900, t[0].escapement);
    EXPECT_EQ(0, t[0].orientation);
    EXPECT_EQ(20, t[0].height);
    EXPECT_EQ(RGB(1, 2, 3), t[0].colour);
    ASSERT_EQ(1u, sounds.Calls().size());
    EXPECT_EQ(std::string(ExePath("title\\move.wav")), sounds.Calls()[0].name);
    EXPECT_EQ(SND_ASYNC, sounds.Calls()[0].flags);
    RunFrames(2);
    EXPECT_EQ("userDump: var cnt = 2 ok.", Caption());
    App().GetFrameTimer().SetFPS(35);
}

}  // namespace
