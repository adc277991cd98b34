// The escape codes of the game's text renderer, on a fake rasterizer with
// fixed metrics (each byte 8 pixels wide, cells 16 high) that records every
// draw, and on the real font service for sizes no text should hold.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CEscapeTextRenderer.h"
#include "engine/SvDIB.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/TextRasterizer.h"

namespace {

struct Drawn {
    int x, y;
    std::string text;
    bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Drawn& d) { return os << "(" << d.x << "," << d.y << " " << d.text << ")"; }

class FakeRasterizer : public platform::ITextRasterizer {
public:
    static constexpr int kByteWidth = 8;
    FakeRasterizer() { platform::SetTextRasterizer(this); }
    ~FakeRasterizer() override { platform::SetTextRasterizer(nullptr); }

    bool TextOut(const platform::PixelTarget&, const platform::TextState&, int x, int y, const char* text,
                 int length) override {
        draws.push_back({x, y, std::string(text, static_cast<size_t>(length))});
        return true;
    }
    bool Measure(HFONT, const char* text, int length, int maxExtent, int* fit, int*, SIZE* size) override {
        (void)text;
        if (fit) *fit = length * kByteWidth <= maxExtent ? length : 0;
        if (size) *size = SIZE{length * kByteWidth, 16};
        return true;
    }
    std::vector<Drawn> draws;
};

class EscapeText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.Create(640, 480, 24));
        renderer.SetShadowMode(0);  // one draw per character
    }
    // Draws the bytes from a buffer of exactly their size and a terminator,
    // so that a read past the text shows in the sanitizer build. A length
    // of -1 is the whole text.
    int Draw(const std::string& text, int x = 10, int y = 100, int limit = -1) {
        std::unique_ptr<char[]> bytes(new char[text.size() + 1]);
        std::memcpy(bytes.get(), text.data(), text.size());
        bytes[text.size()] = '\0';
        length = limit < 0 ? static_cast<int>(text.size()) : limit;
        endX = x;
        endY = y;
        const int count = renderer.DrawText(&target, bytes.get(), length, &rect, endX, endY);
        return count;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& d : raster.draws) out.push_back(d.text);
        return out;
    }

    FakeRasterizer raster;
    SvDIB target;
    CEscapeTextRenderer renderer;
    RECT rect{10, 100, 630, 470};
    int length = 0, endX = 0, endY = 0;
};

TEST_F(EscapeText, EveryTextStartsFromTheResetEscapes) {
    EXPECT_EQ(16u, std::strlen(CEscapeTextRenderer::kResetEscapes));
    renderer.GetOwnFont()->SetFace("ＭＳ 明朝", -30, 0);
    renderer.SetBold(true);
    EXPECT_EQ(0, Draw("A"));
    EXPECT_EQ(18, renderer.GetOwnFont()->GetHeight());
    EXPECT_STREQ("ＭＳ Ｐゴシック", renderer.GetOwnFont()->GetFaceName());
    EXPECT_FALSE(renderer.GetBold());
    EXPECT_EQ((std::vector<Drawn>{{10, 100, "A"}}), raster.draws);
    EXPECT_EQ(0, length);
}

TEST_F(EscapeText, SizeChangeSharesTheBottomOfTheLine) {
    // Line height 18 (the reset size): B at 12 is drawn 6 pixels lower.
    EXPECT_EQ(4, Draw("A\\s12B"));
    ASSERT_EQ(2u, raster.draws.size());
    EXPECT_EQ((Drawn{10, 100, "A"}), raster.draws[0]);
    EXPECT_EQ(106, raster.draws[1].y);
    EXPECT_EQ(12, renderer.GetOwnFont()->GetHeight());
    EXPECT_EQ(-12, renderer.GetOwnFont()->GetLogFont()->lfHeight);
    EXPECT_EQ(0, renderer.GetOwnFont()->GetLogFont()->lfWidth);

    // At the start of a text the size changes without a move; a set line
    // height is what the move is measured against.
    raster.draws.clear();
    renderer.SetLineHeight(30);
    Draw("\\s20A\\s10B");
    ASSERT_EQ(2u, raster.draws.size());
    EXPECT_EQ(100, raster.draws[0].y);
    EXPECT_EQ(120, raster.draws[1].y);
}

TEST_F(EscapeText, NewLineReturnsToTheLineStart) {
    EXPECT_EQ(4, Draw("A\\s12B\\nC"));
    ASSERT_EQ(3u, raster.draws.size());
    // From the y where the line began: 100 + 18 + 2.
    EXPECT_EQ((Drawn{10, 120, "C"}), raster.draws[2]);

    raster.draws.clear();
    Draw("A\\NB\\nC");  // upper case too
    EXPECT_EQ((std::vector<Drawn>{{10, 100, "A"}, {10, 120, "B"}, {10, 140, "C"}}), raster.draws);
}

TEST_F(EscapeText, FaceBoldAndSkippedEscapes) {
    EXPECT_EQ(12, Draw("\\FO1\\Bo1\\W99A"));
    EXPECT_STREQ("ＭＳ Ｐ明朝", renderer.GetOwnFont()->GetFaceName());
    EXPECT_EQ(18, renderer.GetOwnFont()->GetHeight());  // kept
    EXPECT_TRUE(renderer.GetBold());
    // Bold draws twice, one pixel apart; 12 escape bytes at size 18 add one
    // pixel after the character.
    EXPECT_EQ((std::vector<Drawn>{{11, 100, "A"}, {10, 100, "A"}}), raster.draws);
    EXPECT_EQ(10 + 8 + 1, endX);

    raster.draws.clear();
    Draw("\\fo9\\bo0A");  // another digit changes no face
    EXPECT_STREQ("ＭＳ Ｐゴシック", renderer.GetOwnFont()->GetFaceName());
    EXPECT_FALSE(renderer.GetBold());
}

TEST_F(EscapeText, TheExtraPixelNeedsSizeFifteen) {
    Draw("\\s14AB");
    ASSERT_EQ(2u, raster.draws.size());
    EXPECT_EQ(18, raster.draws[1].x);  // no extra pixel at 14
    raster.draws.clear();
    Draw("\\s15AB");
    ASSERT_EQ(2u, raster.draws.size());
    EXPECT_EQ(19, raster.draws[1].x);
}

TEST_F(EscapeText, UnknownEscapesDrawTheBackslash) {
    EXPECT_EQ(0, Draw("\\xA"));
    EXPECT_EQ((std::vector<std::string>{"\\", "x", "A"}), Texts());
    raster.draws.clear();
    EXPECT_EQ(0, Draw("\\fxA"));
    EXPECT_EQ((std::vector<std::string>{"\\", "f", "x", "A"}), Texts());
    raster.draws.clear();
    EXPECT_EQ(4, Draw("\\s16\\bq"));  // one escape read, then text
    EXPECT_EQ((std::vector<std::string>{"\\", "b", "q"}), Texts());
}

TEST_F(EscapeText, EscapesCutByTheEndOfTheTextAreText) {
    struct Case {
        std::string text;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases = {
        {"A\\", {"A", "\\"}},
        {"A\\s", {"A", "\\", "s"}},
        {"A\\s1", {"A", "\\", "s", "1"}},
        {"A\\w", {"A", "\\", "w"}},
        {"A\\w0", {"A", "\\", "w", "0"}},
        {"A\\fo", {"A", "\\", "f", "o"}},
        {"A\\bo", {"A", "\\", "b", "o"}},
        {"\\", {"\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        raster.draws.clear();
        EXPECT_EQ(0, Draw(c.text));
        EXPECT_EQ(0, length);
        EXPECT_EQ(c.drawn, Texts());
        EXPECT_EQ(18, renderer.GetOwnFont()->GetHeight());
    }
    // A whole escape at the very end is read and nothing follows.
    raster.draws.clear();
    EXPECT_EQ(4, Draw("A\\s12"));
    EXPECT_EQ(0, length);
    EXPECT_EQ((std::vector<std::string>{"A"}), Texts());
    EXPECT_EQ(0, Draw("A\\n"));  // "\n" itself is not counted
    EXPECT_EQ(0, length);
}

// The typewriter grows the length a byte at a time: an escape the length
// cuts is read whole and counted, never drawn as text.
TEST_F(EscapeText, EscapesCutByTheLengthAreReadWhole) {
    struct Case {
        std::string text;
        int limit;
        int count;
        std::vector<std::string> drawn;
        int height;
    };
    const std::vector<Case> cases = {
        {"A\\s12B", 2, 4, {"A"}, 12},
        {"A\\s12B", 4, 4, {"A"}, 12},
        {"A\\s12B", 5, 4, {"A"}, 12},
        {"A\\s12B", 6, 4, {"A", "B"}, 12},
        {"\\s24A", 1, 4, {}, 24},
        {"\\s24\\bo1A", 5, 8, {}, 24},  // the next escape too, once its backslash counts
        {"A\\nB", 2, 0, {"A"}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.limit));
        raster.draws.clear();
        EXPECT_EQ(c.count, Draw(c.text, 10, 100, c.limit));
        EXPECT_EQ(0, length);
        EXPECT_EQ(c.drawn, Texts());
        EXPECT_EQ(c.height, renderer.GetOwnFont()->GetHeight());
    }
}

// Sizes made of characters that are not digits draw on the real font
// service in heights it keeps within bounds.
TEST(EscapeTextFonts, OddSizesStayWithinTheFontLayersBounds) {
    SvDIB target;
    ASSERT_TRUE(target.Create(640, 480, 24));
    CEscapeTextRenderer renderer;
    const std::vector<std::string> texts = {"A\\sZZB", "A\\s\xFF\xFF" "B", "A\\s00B", "A\\s/0B", "\\s~~ABCDEFGH"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        int length = static_cast<int>(text.size());
        int x = 0, y = 0;
        RECT rect{0, 0, 640, 480};
        renderer.DrawText(&target, text.c_str(), length, &rect, x, y);
        EXPECT_GE(length, 0);
    }
    EXPECT_LE(platform::GlyphCacheSize(), 100000u);
}

}  // namespace
