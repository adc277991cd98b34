// Layers: the rectangle and the cursor of a plain layer, the own surface
// and display position of an image layer, a text layer printing into its
// own surface, and layers that have no renderer or no surface. Text goes
// through the text recorder, which fills each glyph cell (7 pixels a byte).
#include <gtest/gtest.h>

#include <string>

#include "engine/SvBufferedTextEx.h"
#include "engine/SvImageLayer.h"
#include "engine/SvLayer.h"
#include "engine/SvTextLayer.h"
#include "support/TextRecorder.h"

namespace {

constexpr COLORREF kMarker = 0x5A123456;

struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
Rect Of(const RECT* r) { return Rect{r->left, r->top, r->right, r->bottom}; }

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.byteWidth = 7;
        recorder.fillCells = true;
        renderer.SetColor(0xFFFFFF);
        surface.Create(60, 20, 32);
        surface.FillRect(kMarker, 0, 0, 60, 20);
    }
    bool Untouched(SvDIB& dib) {
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int x = 0; x < dib.GetWidth(); ++x)
                if (dib.GetPixel(x, y) != kMarker) return false;
        return true;
    }
    testsupport::TextRecorder recorder;
    SvBufferedTextEx renderer;  // "ＭＳ ゴシック" -14: lines 14 high, 2 apart
    SvDIB surface;
};

TEST_F(LayerTest, RectangleAndCursorOfAPlainLayer) {
    SvLayer layer;
    EXPECT_EQ(Of(layer.GetRect()), (Rect{0, 0, 0x7FFFFFFF, 0x7FFFFFFF}));
    layer.SetRect(10, 20, 110, 70);
    EXPECT_EQ(Of(layer.GetRect()), (Rect{10, 20, 110, 70}));
    EXPECT_EQ(layer.GetCursorX(), 10);  // moved with the rectangle
    EXPECT_EQ(layer.GetCursorY(), 20);
    int w = 0, h = 0, x = 0, y = 0;
    layer.GetSize(w, h);
    layer.GetPosition(x, y);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    layer.Locate(5, 6);
    EXPECT_EQ(layer.GetCursorX(), 15);
    EXPECT_EQ(layer.GetCursorY(), 26);
    layer.MoveTo(0, 0);
    int dx = 0, dy = 0;
    layer.GetCursorOffset(dx, dy);
    EXPECT_EQ(layer.GetCursorX(), 5);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 6);
    // Far moves saturate instead of wrapping.
    layer.MoveTo(0x7FFFFFF0, 0);
    EXPECT_EQ(layer.GetRect()->right, 0x7FFFFFFF);
}

TEST_F(LayerTest, AnImageLayerMovesItsDisplayPositionOnly) {
    SvImageLayer layer;
    layer.SetRect(10, 20, 110, 70);
    EXPECT_EQ(Of(layer.GetRect()), (Rect{0, 0, 100, 50}));
    SvDIB* own = layer.GetSurface();
    ASSERT_EQ(own, layer.GetSurfaceBitmap());
    EXPECT_EQ(own->GetWidth(), 100);
    EXPECT_EQ(own->GetHeight(), 50);
    EXPECT_EQ(own->GetBitCount(), 32);
    EXPECT_TRUE(own->HasAlpha());
    int x = 0, y = 0;
    layer.GetPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(layer.GetCursorX(), 0);
    EXPECT_EQ(layer.GetCursorY(), 0);
    // Every new surface starts alike.
    const COLORREF first = own->GetPixel(0, 0);
    layer.Resize(30, 10);
    EXPECT_EQ(own->GetPixel(0, 0), first);
    EXPECT_EQ(Of(layer.GetRect()), (Rect{0, 0, 30, 10}));
    try {
        layer.SetSurface(&surface);
        FAIL() << "no throw";
    } catch (int code) {
        EXPECT_EQ(code, 419);
    }
    EXPECT_EQ(layer.GetSurface(), own);
}

TEST_F(LayerTest, NewLineReportsFullWhenTheNextLineReachesTheBottom) {
    // Line height 14, spacing 2, cursor y 0: the next line would end at 30.
    struct Case { int bottom; bool full; int y; } cases[] = {{30, true, 0}, {31, false, 16}};
    for (const Case& c : cases) {
        SvTextLayer layer;
        layer.Resize(100, c.bottom);
        layer.Locate(20, 0);
        EXPECT_EQ(layer.NewLine(), c.full) << c.bottom;
        EXPECT_EQ(layer.GetCursorY(), c.y);
        EXPECT_EQ(layer.GetCursorX(), c.full ? 20 : 0);
    }
    // The default rectangle's bottom is the surface's.
    SvLayer plain;
    plain.SetTextRenderer(&renderer);
    plain.SetSurface(&surface);
    EXPECT_TRUE(plain.NewLine());  // 16 + 14 reaches 20
}

TEST_F(LayerTest, ClearGivesTheKeyColourTransparent) {
    SvTextLayer layer;
    layer.Resize(20, 10);
    SvDIB* own = layer.GetSurface();
    own->SetColorKey(0x00112233);
    own->FillRect(kMarker, 0, 0, 20, 10);
    layer.Locate(7, 3);
    layer.Clear();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(own->GetPixel(x, y), 0x00112233u) << x << "," << y;
    EXPECT_EQ(layer.GetCursorX(), 0);
    EXPECT_EQ(layer.GetCursorY(), 0);
}

TEST_F(LayerTest, ATextLayerPrintsIntoItsOwnSurfaceAndContinues) {
    SvTextLayer layer;
    layer.SetColor(0xFFFFFF);
    layer.Resize(21, 44);  // three characters a line, two lines
    layer.Clear();
    const std::string s = "ABCDEFGHIJ";
    int length = static_cast<int>(s.size());
    layer.PrintText(s.c_str(), length, 0, false);
    EXPECT_EQ(length, 1);  // "GHI" prepared, "J" left
    EXPECT_EQ(layer.GetSurface()->GetPixel(0, 0), 0xFFFFFFFFu);  // white, coverage alpha
    EXPECT_EQ(layer.GetCursorY(), 14);
    EXPECT_EQ(layer.GetCursorX(), 21);
    EXPECT_EQ(layer.GetCharBoxCount(), 6);
    layer.Clear();
    layer.PrintText(s.c_str() + s.size() - length, length, 0, true);
    EXPECT_EQ(layer.GetCharBoxes().size(), 4u);  // "GHI", then "J"
    EXPECT_EQ(length, 0);
    int dx = 0, dy = 0;
    layer.GetCursorOffset(dx, dy);
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, 14);
}

TEST_F(LayerTest, WithoutRendererOrSurfaceNothingIsDrawn) {
    SvLayer noRenderer;
    noRenderer.SetSurface(&surface);
    SvLayer noSurface;
    noSurface.SetTextRenderer(&renderer);
    for (SvLayer* layer : {&noRenderer, &noSurface}) {
        layer->Locate(5, 5);
        int length = 3;
        EXPECT_EQ(layer->PrintText("ABC", length, 0, false), 0);
        EXPECT_EQ(length, 3);
        EXPECT_EQ(layer->PrintDirect("ABC", 0, SvLayer::kWholeText), 0);
        EXPECT_TRUE(layer->NewLine());
        layer->CarriageReturn();
        EXPECT_EQ(layer->GetCursorX(), 0);
        EXPECT_EQ(layer->GetCursorY(), 5);
        layer->Clear();
        EXPECT_EQ(layer->GetCursorY(), 0);
    }
    EXPECT_TRUE(Untouched(surface));
    EXPECT_TRUE(recorder.All().empty());
}

TEST_F(LayerTest, DefaultRectangleLeftOfTheSurface) {
    // The default rectangle's right and bottom are the surface's edges;
    // a cursor left of 0 prints from there without overflowing.
    SvLayer layer;
    layer.SetTextRenderer(&renderer);
    layer.SetSurface(&surface);
    layer.Locate(-10, 0);
    const std::string s(30, 'W');
    int length = static_cast<int>(s.size());
    layer.PrintText(s.c_str(), length, 50, false);
    EXPECT_EQ(length, 30 - 10 - 8);  // 10 from -10 to 60, then 8; a second line would not fit in 20
    // The first "W" covers -10 to -6.5 at 2 x 2 samples, the second -3 to 0.5.
    EXPECT_EQ(surface.GetPixel(0, 0), 0x7FFFFFFFu);
    EXPECT_EQ(layer.GetCursorX(), 60);
    // Drawn anew: the byte limit cuts the text.
    surface.FillRect(kMarker, 0, 0, 60, 20);
    layer.Locate(-14, 0);
    recorder.Clear();
    layer.PrintDirect(s.c_str(), 100, 3);
    EXPECT_EQ(recorder.All().size(), 2u);  // the first of three lies wholly left of the surface
    EXPECT_EQ(layer.GetCursorX(), 7);
}

TEST_F(LayerTest, SurfacesOfNoSizeTakeNothing) {
    // Sizes from scripts: never sized, zero, negative, too large to make.
    struct Case { bool resize; int w, h; } cases[] = {{false, 0, 0}, {true, 0, 0}, {true, -5, 10}, {true, 20000, 10}};
    for (const Case& c : cases) {
        SvTextLayer layer;
        if (c.resize) layer.Resize(c.w, c.h);
        layer.Clear();
        int length = 5;
        layer.PrintText("ABCDE", length, 50, false);
        layer.PrintText("ABCDE", length, 50, true);
        layer.PrintDirect("ABCDE", 100, SvLayer::kWholeText);
        layer.NewLine();
        layer.CarriageReturn();
        EXPECT_EQ(layer.GetSurface()->GetBits(), nullptr) << c.w;
    }
}

}  // namespace
