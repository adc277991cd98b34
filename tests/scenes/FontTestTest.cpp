// The font test scene through the real scene manager on the game
// application, with the text recorder in place of the font service and keys
// given as system key events: the counter and its status lines, the keys,
// the scrolling text's picture, and the escapes of its text buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/SceneId.h"
#include "engine/SvBufferedTextEx.h"
#include "engine/SvDIB.h"
#include "engine/SvFont.h"
#include "scenes/FontTestTextBuffer.h"
#include "scenes/Scene_FontTest.h"
#include "support/GameAppFixture.h"
#include "support/TextRecorder.h"

namespace {

class StubScene : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

class FontTest : public testsupport::GameAppFixture {
protected:
    FontTest() {
        CMySceneFactory::Register(SCENE_PROLOGUETEXT, []() -> CScene* { return new StubScene; });
        texts.fillCells = true;
    }

    Scene_FontTest& Scene() {
        auto* scene = dynamic_cast<Scene_FontTest*>(Manager().GetScene());
        if (!scene) throw "no font test";
        return *scene;
    }
    // The text last drawn at (x, y) starting with `prefix`, or "".
    std::string DrawnAt(const std::string& prefix, int x, int y) const {
        std::string found;
        for (const auto& d : texts.All())
            if (d.x == x && d.y == y && d.text.compare(0, prefix.size(), prefix) == 0) found = d.text;
        return found;
    }
    // One drawn frame; the value its "Cnt" line showed, or -1.
    int CountShown() {
        texts.Clear();
        Frame();
        const std::string cnt = DrawnAt("Cnt ", 560, 442);
        return cnt.empty() ? -1 : std::atoi(cnt.c_str() + 4);
    }
    // The topmost row of the scroll picture with any alpha, or -1.
    int TopInkedRow() {
        SvDIB& picture = Scene().GetScrollPicture();
        // A positive header height: the rows are stored bottom-up.
        const bool bottomUp = picture.GetBitmapInfo()->bmiHeader.biHeight > 0;
        for (int y = 0; y < picture.GetHeight(); ++y) {
            const int stored = bottomUp ? picture.GetHeight() - 1 - y : y;
            const auto* row = static_cast<const std::uint8_t*>(picture.GetBits()) + stored * picture.GetStride();
            for (int x = 0; x < picture.GetWidth(); ++x)
                if (row[4 * x + 3] != 0) return y;
        }
        return -1;
    }

    testsupport::TextRecorder texts;
};

TEST_F(FontTest, RunsAHundredFramesClean) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    EXPECT_FALSE(RunFrames(100));
    EXPECT_EQ(SCENE_FONTTEST, Manager().GetSceneId());
    EXPECT_EQ(100, Scene().GetCounter());
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(FontTest, StatusLinesAndTheirShadows) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    ASSERT_EQ(1, CountShown());
    const std::string quality = "Quality 1: アンチエイリアス有 ｘ２解像度";
    const std::string mode = "DrawMode 2: マスクをグラデーション  (rgbは指定色でベタ塗り)";
    EXPECT_EQ(quality, DrawnAt("Quality", 21, 440));
    EXPECT_EQ(quality, DrawnAt("Quality", 20, 440));
    EXPECT_EQ(mode, DrawnAt("DrawMode", 21, 460));
    EXPECT_EQ(mode, DrawnAt("DrawMode", 20, 460));
    const std::string fps = DrawnAt("FPS ", 560, 462);
    EXPECT_FALSE(fps.empty());
    EXPECT_EQ(fps, DrawnAt("FPS ", 561, 462));
    EXPECT_EQ(fps, DrawnAt("FPS ", 562, 463));
    EXPECT_EQ("Cnt 1", DrawnAt("Cnt ", 562, 443));
    EXPECT_EQ("Cnt 1", DrawnAt("Cnt ", 561, 442));
    for (const auto& d : texts.All()) {
        if (d.text.rfind("Cnt ", 0) != 0 && d.text.rfind("FPS ", 0) != 0 && d.text.rfind("Quality", 0) != 0 &&
            d.text.rfind("DrawMode", 0) != 0)
            continue;
        SCOPED_TRACE(d.text);
        const bool shadow = d.x == 562;
        EXPECT_EQ(shadow ? 0 : 240, d.red());
        EXPECT_EQ(shadow ? 0 : 240, d.green());
        EXPECT_EQ(shadow ? 0 : 200, d.blue());
    }
    // The frame rate line follows the frame timer: "drawn<set>".
    char expected[32];
    std::snprintf(expected, sizeof expected, "FPS %d<%d>", App().GetFrameTimer().GetDrawnFps(),
                  App().GetFrameTimer().GetFPS());
    EXPECT_EQ(expected, fps);
}

TEST_F(FontTest, CtrlHeldFreezesTheCounterWhileTheFrameRateLineIsStillDrawn) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    RunFrames(9);
    EXPECT_EQ(10, CountShown());
    KeyDown(SDL_SCANCODE_LCTRL);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(10, CountShown());
        EXPECT_FALSE(DrawnAt("FPS ", 560, 462).empty());
    }
    KeyUp(SDL_SCANCODE_RCTRL);
    KeyUp(SDL_SCANCODE_LCTRL);
    EXPECT_EQ(11, CountShown());
}

TEST_F(FontTest, TheCountedFrameAfter1500ShowsZero) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    RunFrames(1499, false);
    EXPECT_EQ(1500, CountShown());
    EXPECT_EQ(0, CountShown());
    EXPECT_EQ(1, CountShown());
}

TEST_F(FontTest, KeypadSetsTheQualityTheLastHeldKeyWins) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    EXPECT_EQ(1, Scene().GetTextBuffer().GetQuality());
    KeyDown(SDL_SCANCODE_KP_4);
    CountShown();
    EXPECT_EQ(0, Scene().GetTextBuffer().GetQuality());
    EXPECT_EQ("Quality 0: アンチエイリアスなし（DrawMode0ではGDI描画のみで高速)", DrawnAt("Quality", 20, 440));
    KeyDown(SDL_SCANCODE_KP_6);
    CountShown();
    EXPECT_EQ(2, Scene().GetTextBuffer().GetQuality());
    EXPECT_EQ("Quality 2: アンチエイリアス有 ｘ４解像度", DrawnAt("Quality", 20, 440));
    KeyUp(SDL_SCANCODE_KP_6);
    KeyUp(SDL_SCANCODE_KP_4);
    KeyDown(SDL_SCANCODE_KP_5);
    CountShown();
    EXPECT_EQ(1, Scene().GetTextBuffer().GetQuality());
    KeyUp(SDL_SCANCODE_KP_5);
    // Let go, the quality stays.
    CountShown();
    EXPECT_EQ(1, Scene().GetTextBuffer().GetQuality());
}

TEST_F(FontTest, AChangesToThePrologueText) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    RunFrames(3);
    EXPECT_TRUE(Changes().empty());
    FrameWithKey(SDL_SCANCODE_Z);
    ASSERT_EQ(1u, Changes().size());
    EXPECT_EQ(SCENE_PROLOGUETEXT, Changes()[0].id);
    Frame();
    EXPECT_EQ(SCENE_PROLOGUETEXT, Manager().GetSceneId());
}

// The text starts below the picture's bottom edge and rises half a pixel a
// counted frame.
TEST_F(FontTest, TheScrollingTextRisesFromTheBottomOnePixelEveryTwoCountedFrames) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    ASSERT_EQ(1, CountShown());
    EXPECT_EQ(-1, TopInkedRow());
    int firstCount = -1, firstTop = -1;
    for (int count = 2; count <= 120; ++count) {
        ASSERT_EQ(count, CountShown());
        const int top = TopInkedRow();
        if (top < 0) {
            ASSERT_EQ(-1, firstCount) << "ink went away at " << count;
            continue;
        }
        if (firstCount < 0) {
            firstCount = count;
            firstTop = top;
            // It appears in the bottom rows.
            EXPECT_GE(top, 190);
        }
        SCOPED_TRACE(count);
        EXPECT_EQ(firstTop + firstCount / 2, top + count / 2);
    }
    EXPECT_GT(firstCount, 0);
    EXPECT_LT(firstCount, 60);
}

// The sample pictures are drawn once; the scroll picture has per-pixel alpha
// and colour key 0.
TEST_F(FontTest, ThePicturesAsSetUp) {
    ASSERT_FALSE(Start(SCENE_FONTTEST));
    SvDIB& scroll = Scene().GetScrollPicture();
    EXPECT_EQ(500, scroll.GetWidth());
    EXPECT_EQ(200, scroll.GetHeight());
    EXPECT_EQ(32, scroll.GetBitCount());
    EXPECT_TRUE(scroll.HasAlpha());
    EXPECT_EQ(0u, scroll.GetColorKey());
    SvDIB* sample = Scene().GetSampleLayer().GetSurfaceBitmap();
    EXPECT_EQ(500, sample->GetWidth());
    EXPECT_EQ(200, sample->GetHeight());
    bool testSample = false, kana = false, small = false;
    for (const auto& d : texts.All()) {
        if (d.text == "T") testSample = true;
        if (d.text == "あ" && std::abs(d.height) >= 59) kana = true;
        if (d.text == "s") small = true;
    }
    EXPECT_TRUE(testSample);
    EXPECT_TRUE(kana);
    EXPECT_TRUE(small);
    // After set-up the buffer draws at height 14, quality 1, in white.
    EXPECT_EQ(14, std::abs(Scene().GetTextBuffer().GetFont()->GetHeight()));
    EXPECT_EQ(1, Scene().GetTextBuffer().GetQuality());
    EXPECT_EQ(0xFFFFFFu, Scene().GetTextBuffer().GetColor() & 0xFFFFFF);
}

TEST(FontTestText, ThirtyFourLinesEndingWithTheClosingLine) {
    const std::string text = Scene_FontTest::kDemoText;
    EXPECT_EQ(1249u, text.size());
    int lines = 1;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(34, lines);
    EXPECT_EQ("\\s14――以上です―――", text.substr(text.rfind('\n') + 1));
    for (const char* escape : {"\\s08", "\\s40", "\\bo1", "\\bo0", "\\n"}) {
        SCOPED_TRACE(escape);
        EXPECT_NE(std::string::npos, text.find(escape));
    }
}

// Each character of the text through one renderer's OutChar, as the layout
// does; the pen's x at the end.
int PenAfter(SvTextFont& renderer, SvDIB& target, const char* text) {
    int x = 0, y = 0, room = 100000;
    int length = 0x40000000;
    while (*text && room >= 0) renderer.OutChar(&target, x, y, room, text, length);
    return x;
}

TEST(FontTestTextBuffer, PlainTextAdvancesAsThePlainBufferAndOnlyTheCharacterAfterAnEscapeGetsThePixel) {
    testsupport::TextRecorder recorder;
    SvDIB target;
    target.Create(500, 200, 32);
    FontTestTextBuffer buffer;
    SvBufferedTextEx plain;
    buffer.GetFont()->SetSize(59, 0);
    plain.GetFont()->SetSize(59, 0);
    // The plain output counts no drawn bytes: no extra pixel without an
    // escape, even for two-byte characters at height 59.
    EXPECT_EQ(PenAfter(plain, target, "あAＡ"), PenAfter(buffer, target, "あAＡ"));
    plain.GetFont()->SetSize(-24, 0);
    EXPECT_EQ(PenAfter(plain, target, "あAＡ") + 1, PenAfter(buffer, target, "\\s24あAＡ"));
    EXPECT_EQ(24, std::abs(buffer.GetFont()->GetHeight()));
    // Below height 15 no pixel at all.
    plain.GetFont()->SetSize(-14, 0);
    EXPECT_EQ(PenAfter(plain, target, "あA"), PenAfter(buffer, target, "\\s14あA"));
}

TEST(FontTestTextBuffer, ReadsThePrologueEscapesAndDrawsCutOnesAsText) {
    struct Case {
        const char* text;
        int result;
        int advanced;
        int height;
        bool bold;
        const char* drawn;
    };
    const Case cases[] = {
        {"\\s24あ", 4, 6, 24, false, "あ"}, {"\\S24", 4, 4, 24, false, ""},   {"\\w99X", 4, 5, 18, false, "X"},
        {"\\bo1X", 4, 5, 18, true, "X"},    {"\\bo0X", 4, 5, 18, false, "X"}, {"\\nX", 2, 2, 18, false, ""},
        {"\\qX", 0, 1, 18, false, "\\"},    {"\\s", 0, 1, 18, false, "\\"},   {"\\fo", 0, 1, 18, false, "\\"},
        {"\\s2", 0, 1, 18, false, "\\"},
    };
    SvDIB target;
    target.Create(64, 64, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TextRecorder recorder;
        FontTestTextBuffer buffer;
        buffer.GetFont()->SetFace("ＭＳ Ｐゴシック", -18, 0);
        const char* at = c.text;
        int x = 0, y = 0, room = 1000, length = 0x40000000;
        EXPECT_EQ(c.result, buffer.OutChar(&target, x, y, room, at, length));
        EXPECT_EQ(c.advanced, static_cast<int>(at - c.text));
        EXPECT_EQ(c.height, std::abs(buffer.GetFont()->GetHeight()));
        EXPECT_EQ(c.bold, buffer.GetBold());
        // Bold draws the character twice, one pixel apart.
        std::string drawn;
        for (const auto& d : recorder.All()) drawn += d.text;
        EXPECT_EQ(c.bold ? std::string(c.drawn) + c.drawn : std::string(c.drawn), drawn);
    }
}

}  // namespace
