// The typewriter and the layout text on the application fixture: the reveal
// against the application's frame timer, the count handed to the renderer,
// the real escape renderer over a recording rasterizer frame by frame, and
// the glyph boxes of a real text layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/CEscapeTextRenderer.h"
#include "app/CMyApp.h"
#include "app/CSceneLayoutText.h"
#include "app/CSceneTypeText.h"
#include "engine/SvTextLayer.h"
#include "support/GameAppFixture.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;
using testsupport::TextRecorder;

// Records the count and colour each drawing is given and reports a fixed
// number of escape bytes.
class CountingRenderer : public SvTextFont {
public:
    int DrawText(SvDIB*, const char* text, int& length, const RECT* rect, int& x, int& y, int, bool) override {
        counts.push_back(length);
        colours.push_back(GetColor());
        texts.push_back(text ? text : "");
        rects.push_back(*rect);
        xs.push_back(x);
        ys.push_back(y);
        length = 0;
        return escapeBytes;
    }
    std::vector<int> counts;
    std::vector<COLORREF> colours;
    std::vector<std::string> texts;
    std::vector<RECT> rects;
    std::vector<int> xs, ys;
    int escapeBytes = 0;
};

class TypeText : public GameAppFixture {
protected:
    void Ready(CSceneTypeText& t, std::uint32_t speed = 35) {
        t.OnInit();
        t.SetRenderer(&renderer);
        t.SetSpeed(speed);
    }
    // One frame of a driver: Check, then the drawing.
    void Step(CSceneTypeText& t) {
        t.Check();
        t.OnDraw(&Back());
    }
    CountingRenderer renderer;
};

TEST_F(TypeText, InitTakesTheClientAreaAndTheApplicationsRenderer) {
    CSceneTypeText t;
    EXPECT_EQ(0xFF7F7Fu, t.GetColor());
    EXPECT_EQ(35u, t.GetSpeed());
    t.OnInit();
    const RECT* r = t.GetRect();
    EXPECT_EQ((std::vector<LONG>{0, 0, 640, 480}), (std::vector<LONG>{r->left, r->top, r->right, r->bottom}));
    EXPECT_EQ(&App().GetTextRenderer(), t.GetRenderer());
    EXPECT_EQ(0x7F7F7Fu, t.GetColor());
    EXPECT_EQ(-1, t.GetShown());
    // No text: nothing drawn, not finished.
    EXPECT_FALSE(t.IsFinished());
    t.SetRenderer(&renderer);
    Step(t);
    EXPECT_TRUE(renderer.counts.empty());
    int x = 5, y = 5;
    t.GetEndPoint(x, y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
}

// Bytes per frame follow the milliseconds, whatever the frame rate: one
// byte at once, then one each time more than the speed has gathered.
TEST_F(TypeText, RevealFollowsTheFrameTimer) {
    struct Case {
        int fps;
        std::uint32_t speed;
        std::vector<int> counts;  // frames 1, 2, 3, 4
    };
    const std::vector<Case> cases = {
        {60, 35, {1, 1, 2, 2}},  // 16 ms a frame: the second byte after 48 ms
        {35, 35, {1, 2, 3, 4}},  // 28 ms a frame
        {60, 32, {1, 1, 2, 2}},  // 32 is not more than 32
        {16, 35, {2, 4, 6, 8}},  // 62 ms a frame: one or two bytes, the rest carried over
        {30, 35, {1, 2, 3, 4}},  // 33 ms a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, speed " << c.speed);
        App().GetFrameTimer().SetFPS(c.fps);
        CSceneTypeText t;
        Ready(t, c.speed);
        renderer.counts.clear();
        t.SetText("ABCDEFGHIJ", -1);
        EXPECT_EQ(1, t.GetShown());
        for (int frame = 0; frame < 4; ++frame) Step(t);
        EXPECT_EQ(c.counts, renderer.counts);
        EXPECT_FALSE(t.IsFinished());
    }
}

TEST_F(TypeText, FinishesAtTheTextsLengthAndCountsEscapeBytesOneDrawingBehind) {
    App().GetFrameTimer().SetFPS(35);
    CSceneTypeText t;
    Ready(t);
    t.SetColor(0x123456);
    t.SetRect(10, 20, 300, 200);
    t.SetPos(50, 60);
    t.SetText("ABC", -1);
    renderer.escapeBytes = 4;
    Step(t);  // shown 1, no escape bytes yet
    Step(t);  // shown 2 + 4
    EXPECT_FALSE(t.IsFinished());
    Step(t);  // shown 3 + 4
    EXPECT_TRUE(t.IsFinished());
    Step(t);  // nothing more to reveal
    EXPECT_EQ((std::vector<int>{1, 6, 7, 7}), renderer.counts);
    EXPECT_EQ(0x123456u, renderer.colours.back());
    const RECT r = renderer.rects.back();
    EXPECT_EQ((std::vector<LONG>{50, 60, 340, 240}), (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ(50, renderer.xs.back());
    EXPECT_EQ(60, renderer.ys.back());
    // A new text keeps the escape bytes of the last drawing for its first.
    renderer.counts.clear();
    renderer.escapeBytes = 0;
    t.SetText("DEFGH", -1);
    EXPECT_FALSE(t.IsFinished());
    t.OnDraw(&Back());
    t.OnDraw(&Back());
    EXPECT_EQ((std::vector<int>{5, 1}), renderer.counts);
}

TEST_F(TypeText, ShowAllAndSpeedZeroDrawTheWholeText) {
    CSceneTypeText t;
    Ready(t);
    t.SetText("ABCDEF", -1);
    t.SetShowAll(1);
    EXPECT_TRUE(t.IsFinished());
    Step(t);
    EXPECT_EQ(6, renderer.counts.back());
    // The next text starts typing again.
    t.SetText("XY", -1);
    EXPECT_FALSE(t.GetShowAll());
    EXPECT_FALSE(t.IsFinished());
    // Speed 0 never reveals: the text counts as finished and shows whole.
    t.SetSpeed(0);
    t.SetText("GHIJ", -1);
    EXPECT_EQ(-1, t.GetShown());
    EXPECT_TRUE(t.IsFinished());
    Step(t);
    EXPECT_EQ(4, renderer.counts.back());
}

TEST_F(TypeText, SetTextKeepsItsOwnTerminatedCopy) {
    CSceneTypeText t;
    Ready(t);
    char buffer[] = "HELLO";
    t.SetText(buffer, -1);
    std::memset(buffer, 'x', 5);
    EXPECT_STREQ("HELLO", t.GetText());
    EXPECT_EQ(5u, t.GetTextLength());
    // A length takes that many bytes and a terminator; a longer one stops
    // at the text's own terminator.
    t.SetText("ABCDEF", 3);
    EXPECT_STREQ("ABC", t.GetText());
    EXPECT_EQ(3u, t.GetTextLength());
    t.SetText("AB", 10);
    EXPECT_STREQ("AB", t.GetText());
    EXPECT_EQ(2u, t.GetTextLength());
    t.SetShowAll(1);
    t.OnDraw(&Back());
    EXPECT_EQ("AB", renderer.texts.back());
    // No text at all.
    t.SetText(nullptr, -1);
    EXPECT_EQ(nullptr, t.GetText());
    EXPECT_FALSE(t.IsFinished());
    renderer.counts.clear();
    Step(t);
    EXPECT_TRUE(renderer.counts.empty());
}

// The real escape renderer over the recording rasterizer: what each drawing
// of a typing text shows.
class TypeTextEscapes : public GameAppFixture {
protected:
    // The texts of each drawing until the text is finished and drawn once.
    std::vector<std::vector<std::string>> Type(const std::string& text, int limit = 60) {
        CSceneTypeText t;
        t.OnInit();
        t.SetRenderer(&escapes);
        escapes.SetShadowMode(0);
        t.SetSpeed(35);
        t.SetText(text.c_str(), -1);
        std::vector<std::vector<std::string>> drawings;
        for (int frame = 0; frame < limit; ++frame) {
            const bool finished = t.IsFinished();
            recorder.Clear();
            t.Check();
            t.OnDraw(&Back());
            drawings.push_back(recorder.Texts());
            if (finished) break;
        }
        return drawings;
    }
    TextRecorder recorder;
    CEscapeTextRenderer escapes;
};

TEST_F(TypeTextEscapes, EscapesNeverFlashAsText) {
    App().GetFrameTimer().SetFPS(60);
    const auto drawings = Type("\\s24AB\\w03C");
    ASSERT_GE(drawings.size(), 2u);
    // The first drawing reads the size change and shows nothing; the second
    // shows the first character.
    EXPECT_TRUE(drawings[0].empty());
    EXPECT_EQ((std::vector<std::string>{"A"}), drawings[1]);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), drawings.back());
    for (const auto& d : drawings)
        for (const std::string& s : d) EXPECT_EQ(std::string::npos, s.find('\\')) << s;
    EXPECT_EQ(24, escapes.GetOwnFont()->GetHeight());
}

TEST_F(TypeTextEscapes, TwoByteCharactersAreNeverHalved) {
    App().GetFrameTimer().SetFPS(35);
    const auto drawings = Type("あいう");
    ASSERT_FALSE(drawings.empty());
    for (const auto& d : drawings)
        for (const std::string& s : d) EXPECT_EQ(2u, s.size()) << testing::PrintToString(s);
    EXPECT_EQ((std::vector<std::string>{"あ", "い", "う"}), drawings.back());
    EXPECT_EQ((std::vector<std::string>{"あ"}), drawings.front());
}

TEST_F(TypeTextEscapes, AnEscapeCutByTheTextsEndIsText) {
    CSceneTypeText t;
    t.OnInit();
    t.SetRenderer(&escapes);
    escapes.SetShadowMode(0);
    t.SetText("A\\s", -1);
    t.SetShowAll(1);
    t.OnDraw(&Back());
    EXPECT_EQ((std::vector<std::string>{"A", "\\", "s"}), recorder.Texts());
}

// The layout text over a real text layer whose characters the recording
// rasterizer fills in.
class LayoutText : public GameAppFixture {
protected:
    LayoutText() {
        recorder.fillCells = true;
        recorder.byteWidth = 8;
        recorder.cellHeight = 16;
        layer.Resize(320, 96);
        layer.MoveTo(100, 200);
        layer.SetColor(RGB(255, 255, 255));
        layer.SetShadowMode(0);
        layer.SetQuality(0);
        layer.Clear();
        text.OnInit();
        text.SetTextLayer(&layer);
    }
    TextRecorder recorder;
    SvTextLayer layer;
    CSceneLayoutText text;
};

TEST_F(LayoutText, TwoByteTextFinishesAfterAsManyStepsAsItHasGlyphs) {
    App().GetFrameTimer().SetFPS(60);
    text.SetSpeed(15);  // one byte a frame at 16 ms
    text.SetText("あいう", -1);
    text.Check();  // lays out, shown 2
    ASSERT_EQ(3, layer.GetCharBoxCount());
    EXPECT_FALSE(text.IsFinished());
    text.Check();  // shown 3: the last glyph
    EXPECT_TRUE(text.IsFinished());
    EXPECT_EQ(3, text.GetShown());
    text.Check();  // bytes go on counting...
    EXPECT_EQ(4, text.GetShown());
    text.OnDraw(&Back());  // ...until a drawing brings them back
    EXPECT_EQ(3, text.GetShown());
    const RECT* r = text.GetRect();
    EXPECT_EQ(layer.GetRect(), r);
}

TEST_F(LayoutText, DrawsTheRevealedBoxesAtTheLayersPosition) {
    App().GetFrameTimer().SetFPS(60);
    text.SetSpeed(15);
    text.SetText("ABC", -1);
    text.Check();  // shown 2
    Back().FillRect(0, 0, 0, 640, 480);
    text.OnDraw(&Back());
    const auto& boxes = layer.GetCharBoxes();
    ASSERT_EQ(3u, boxes.size());
    auto inked = [&](int i) {
        const auto& b = boxes[static_cast<std::size_t>(i)];
        return (Back().GetPixel(100 + b.x + b.width / 2, 200 + b.y + b.height / 2) & 0xFFFFFF) != 0;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_TRUE(inked(1));
    EXPECT_FALSE(inked(2));
    text.SetShowAll(1);
    text.OnDraw(&Back());
    EXPECT_TRUE(inked(2));
}

TEST_F(LayoutText, EndPointLiesRightBehindTheLastCharacter) {
    text.SetText("ABCあ", -1);
    text.Check();
    const auto& boxes = layer.GetCharBoxes();
    ASSERT_EQ(4u, boxes.size());
    int x = 0, y = 0;
    text.GetEndPoint(x, y);
    EXPECT_EQ(100 + boxes.back().x + boxes.back().width, x);
    EXPECT_EQ(100 + 5 * 8, x);
    EXPECT_EQ(200 + boxes.back().y, y);
    EXPECT_EQ(200, y);
}

TEST_F(LayoutText, NoBufferedRendererMeansNoBoxes) {
    SvLayer plain;
    SvDIB surface;
    surface.Create(64, 32, 32);
    SvTextFont flat;
    plain.SetSurface(&surface);
    plain.SetTextRenderer(&flat);
    plain.SetRect(0, 0, 64, 32);
    text.SetTextLayer(&plain);
    text.SetText("ABC", -1);
    text.Check();
    EXPECT_TRUE(text.IsFinished());
    text.OnDraw(&Back());
    EXPECT_EQ(0, text.GetShown());
    // Without a layer at all nothing is laid out or drawn either.
    CSceneLayoutText bare;
    bare.OnInit();
    bare.SetText("ABC", -1);
    bare.Check();
    bare.OnDraw(&Back());
    EXPECT_TRUE(bare.IsFinished());
    int x = 1, y = 1;
    bare.GetEndPoint(x, y);
    EXPECT_EQ(0, x);
}

}  // namespace
