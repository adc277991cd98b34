// The script objects and their commands: prefix matching at the cursor in
// the table's order, the base table, the scripter's object lookup with its
// two messages, and what each command does to the picture, the layer or
// the renderer, read back from pixels, sizes and character boxes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScriptFixture.h"
#include "app/GamePaths.h"
#include "script/CSSCCGLayer.h"
#include "script/CSSCFont.h"
#include "script/CSSCTextLayer.h"

namespace {

using scripttest::ScriptFixture;
using Point = std::pair<int, int>;

// White reads the same as 0xRRGGBB and as a Windows colour, so checks that use it do not depend on
// which of the two orders a command takes.
constexpr COLORREF kWhite = 0xFFFFFF;

// Cmd runs one command text on an object and returns its message; the empty string means the
// command was accepted. An accepted command may still have done nothing, so the tests read the
// effect back from the object as well.
class Objects : public ScriptFixture {
protected:
    // A 24-bit picture layer of the size, black.
    CSSCCGLayer* Picture(const char* name, int width, int height) {
        CSSCCGLayer* cg = Make<CSSCCGLayer>("CGLAYER", name);
        // EXPECT is needed here because the ASSERT macros return from the function without a
        // value, which a function that returns a pointer does not allow.
        EXPECT_EQ("", Cmd(cg, "create " + std::to_string(width) + "," + std::to_string(height)));
        EXPECT_EQ(24, cg->GetBitCount());
        return cg;
    }

    // The points of the picture that are not black (colour only).
    static std::set<Point> Lit(const SvDIB& picture) {
        // The result is a set, so comparing it with an expected one checks both the points that
        // must be drawn and those that must not. Masking with 0xFFFFFF drops the alpha byte: an
        // opaque black 0xFF000000 still counts as not lit.
        std::set<Point> lit;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                if ((picture.GetPixel(x, y) & 0xFFFFFF) != 0) lit.insert({x, y});
        return lit;
    }

    static const char* Unknown() { return CSSCObject::kUnknownOperator; }
};

TEST_F(Objects, EachKindHasItsTypeNameAndStartsVisibleAtTheOrigin) {
    CSSCObject* font = Scripter().CreateObject("FONT", "f");
    CSSCObject* cg = Scripter().CreateObject("CGLAYER", "c");
    CSSCObject* text = Scripter().CreateObject("TEXTLAYER", "t");
    EXPECT_EQ(nullptr, Scripter().CreateObject("SPRITE", "s"));
    // Type names are matched with their case, and a name that matches none gives a null pointer
    // instead of an exception.
    EXPECT_EQ(nullptr, Scripter().CreateObject("font", "s"));
    ASSERT_TRUE(font && cg && text);
    EXPECT_EQ("FONT", font->GetTypeName());
    EXPECT_EQ("CGLAYER", cg->GetTypeName());
    EXPECT_EQ("TEXTLAYER", text->GetTypeName());
    for (CSSCObject* o : {font, cg, text}) {
        EXPECT_TRUE(o->IsVisible());
        EXPECT_EQ(0, o->GetX());
        EXPECT_EQ(0, o->GetY());
        EXPECT_EQ(&Scripter(), o->GetOwner());
    }
    EXPECT_EQ(nullptr, static_cast<CSSCCGLayer*>(cg)->GetBits());  // empty after construction
    auto* layer = static_cast<CSSCTextLayer*>(text);
    EXPECT_EQ(nullptr, layer->GetTextRenderer());
    const RECT* r = layer->GetRect();
    EXPECT_EQ(0, r->left);
    EXPECT_EQ(0, r->top);
    // Until a size or rect command sets it, the rectangle reaches to the largest int and so bounds
    // nothing in practice.
    EXPECT_EQ(0x7FFFFFFF, r->right);
    EXPECT_EQ(0x7FFFFFFF, r->bottom);
    auto* renderer = static_cast<CSSCFont*>(font);
    EXPECT_STREQ("ＭＳ ゴシック", renderer->GetFont()->GetFaceName());
    EXPECT_EQ(14, renderer->GetFont()->GetHeight());
}

TEST_F(Objects, CommandWordsArePrefixesAtTheCursorInTheTablesOrder) {
    CSSCCGLayer* cg = Make<CSSCCGLayer>("CGLAYER", "c");
    // The picture needs 32 bits because the three clearing commands differ in what they do to the
    // alpha byte.
    ASSERT_EQ("", Cmd(cg, "create 4,4,32"));
    // Colour 0x11223344 with alpha 0x80; key 0x7F445566.
    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,4,4,0x80443322"));
    ASSERT_EQ("", Cmd(cg, "setbkcolor 0x7F665544"));
    // Setting the key changes no pixel; the fill is still there until one of the clearing commands
    // runs.
    EXPECT_EQ(0x80443322u, cg->GetPixel(1, 1));
    // "cls24": the key's colour, each pixel's alpha kept.
    EXPECT_EQ("", Cmd(cg, "cls24"));
    // The 0x80 comes from the pixel and 665544 from the key. Had "cls" been tried before "cls24",
    // it would have matched as a prefix and left 0x7F665544, so the longer words must stand before
    // it in the table.
    EXPECT_EQ(0x80665544u, cg->GetPixel(1, 1));
    // "clsmask": alpha 0, the colour kept.
    EXPECT_EQ("", Cmd(cg, "clsmask"));
    EXPECT_EQ(0x00665544u, cg->GetPixel(1, 1));
    // Any other word that begins with "cls" is "cls": the whole key,
    // alpha included.
    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,4,4,0x80443322"));
    EXPECT_EQ("", Cmd(cg, "clsx"));
    EXPECT_EQ(0x7F665544u, cg->GetPixel(1, 1));

    // "bit32x" is "bit" with the operand 32x (the x ends the number).
    CSSCCGLayer* deep = Picture("d", 3, 3);
    // The object is 24 bits deep beforehand, so reading 32 afterwards proves that the operand was
    // taken although no blank separates it from the word.
    EXPECT_EQ("", Cmd(deep, "bit32x"));
    EXPECT_EQ(32, deep->GetBitCount());

    // No blank may stand before the word; unknown words fail.
    for (const char* rest : {" show 0", "\tpos 1,2", "Show 0", "sh", "", "unknown", "->show"})
        EXPECT_EQ(Unknown(), Cmd(cg, rest)) << rest;
    // Two of the refused texts hold "show 0", so the object would be hidden by now if one of them
    // had been carried out.
    EXPECT_TRUE(cg->IsVisible());
    EXPECT_EQ("", Cmd(cg, "show0"));
    EXPECT_FALSE(cg->IsVisible());
    EXPECT_STREQ("不明なオブジェクト操作子です", Unknown());
}

// The commands pos and show must answer alike for the three kinds, including a kind that has a pos
// of its own. A word in neither the kind's table nor the base table ends in the unknown-operator
// message.
TEST_F(Objects, TheBaseTableServesEveryKind) {
    for (const char* type : {"FONT", "CGLAYER", "TEXTLAYER"}) {
        CSSCObject* o = Scripter().CreateObject(type, "o");
        EXPECT_EQ("", Cmd(o, "pos 3, -4")) << type;
        EXPECT_EQ(3, o->GetX());
        EXPECT_EQ(-4, o->GetY());
        // A missing operand does not mean "leave as it is": pos without operands moves the object
        // from (3, -4) back to the origin.
        EXPECT_EQ("", Cmd(o, "pos")) << type;  // both default to 0
        EXPECT_EQ(0, o->GetX());
        EXPECT_EQ(0, o->GetY());
        EXPECT_EQ("", Cmd(o, "show 0"));
        EXPECT_FALSE(o->IsVisible());
        // Any value other than 0 shows the object, not just 1.
        EXPECT_EQ("", Cmd(o, "show 2"));
        EXPECT_TRUE(o->IsVisible());
        EXPECT_EQ("", Cmd(o, "show"));  // 0 by default
        EXPECT_FALSE(o->IsVisible());
        EXPECT_EQ(Unknown(), Cmd(o, "hide")) << type;
    }
}

TEST_F(Objects, SelectFontFindsAFontOfTheSameScripter) {
    CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
    // This picture lets the test tell two failures apart: a name that exists with the wrong type,
    // and a name that does not exist.
    Make<CSSCCGLayer>("CGLAYER", "pic");
    CSSCFont* font = Make<CSSCFont>("FONT", "f");
    EXPECT_EQ("オブジェクト型不正: FONT", Cmd(layer, "selectfont pic"));
    EXPECT_EQ("未定義のオブジェクト変数:nothing (Type=FONT)", Cmd(layer, "selectfont nothing"));
    // A missing name is looked up as an empty one, so the message has nothing between the colon
    // and the blank before the type.
    EXPECT_EQ("未定義のオブジェクト変数: (Type=FONT)", Cmd(layer, "selectfont"));
    EXPECT_EQ(nullptr, layer->GetTextRenderer());
    EXPECT_EQ("", Cmd(layer, "selectfont   f,other"));  // blanks skipped, the name ends at a delimiter
    // A CSSCFont is used both as a script object and as a text renderer. The cast picks the
    // renderer part, which is what the layer holds.
    EXPECT_EQ(static_cast<SvTextFont*>(font), layer->GetTextRenderer());

    // FindObject without a type takes any kind; the texts of the lookup.
    EXPECT_EQ(layer, Scripter().FindObject("t", nullptr));
    EXPECT_EQ(font, Scripter().FindObject("f", "FONT"));
    try {
        // FindObject reports failure by throwing the message text, while Cmd hands the same text
        // back as its result. The ADD_FAILURE after the call is reached only if nothing was
        // thrown.
        Scripter().FindObject("t", "FONT");
        ADD_FAILURE();
    } catch (const char* message) {
        EXPECT_STREQ("オブジェクト型不正: FONT", message);
    }
    try {
        Scripter().FindObject("x", "TEXTLAYER");
        ADD_FAILURE();
    } catch (const char* message) {
        EXPECT_STREQ("未定義のオブジェクト変数:x (Type=TEXTLAYER)", message);
    }
}

TEST_F(Objects, AReplacedObjectLivesOnUntilItsScripterEnds) {
    CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
    CSSCFont* first = Make<CSSCFont>("FONT", "f");
    ASSERT_EQ("", Cmd(layer, "selectfont f"));
    CSSCFont* second = Make<CSSCFont>("FONT", "f");
    EXPECT_NE(first, second);
    // The name now leads to the second font, but the layer took its pointer at selectfont and is
    // not told of the change. Destroying the first font on replacement would leave that pointer
    // dangling.
    EXPECT_EQ(second, Scripter().FindObject("f", "FONT"));
    EXPECT_EQ(1u, Scripter().GetObjects().count("f"));
    // The layer still prints with the first font (the sanitizer build sees
    // any use of a destroyed one).
    ASSERT_EQ("", Cmd(layer, "size 40,20"));
    int length = 1;
    layer->PrintText("A", length, 0, false);
    // The box is counted on the first font, so the print went through the old pointer and not
    // through a new lookup by name.
    EXPECT_EQ(1, first->GetCharBoxCount());
}

TEST_F(Objects, FillrectFillsTheWholePictureOrARectangle) {
    CSSCCGLayer* cg = Picture("c", 20, 20);
    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,20,20,0xFFFFFF"));
    // The right and bottom edges are exclusive: 0,0,20,20 covers 20 x 20 = 400 pixels and reaches
    // the last row and column.
    EXPECT_EQ(400u, Lit(*cg).size());
    EXPECT_EQ("", Cmd(cg, "fillrect"));  // no operands: all of it black
    EXPECT_TRUE(Lit(*cg).empty());

    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,20,20,0xFFFFFF"));
    EXPECT_EQ("", Cmd(cg, "fillrect 5,6,10,12"));  // four operands: black
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // With exclusive ends, 5,6,10,12 covers x 5 to 9 and y 6 to 11, which is 30 black
            // pixels. The other 370 must still be white, so the full scan also catches a fill that
            // runs over its edge.
            const bool inside = x >= 5 && x < 10 && y >= 6 && y < 12;
            ASSERT_EQ(inside ? 0u : kWhite, cg->GetPixel(x, y)) << x << "," << y;
        }
}

TEST_F(Objects, LineLeavesOutItsEndPointAndLinerectDrawsEveryCorner) {
    CSSCCGLayer* cg = Picture("c", 32, 32);
    EXPECT_EQ("", Cmd(cg, "line 10,10,20,20,0xFFFFFF"));
    std::set<Point> diagonal;
    // Ten points, (10,10) to (19,19); the end (20,20) is left out.
    for (int i = 10; i < 20; ++i) diagonal.insert({i, i});
    EXPECT_EQ(diagonal, Lit(*cg));

    ASSERT_EQ("", Cmd(cg, "fillrect"));
    EXPECT_EQ("", Cmd(cg, "LINERECT 10,10,20,20,0xFFFFFF"));
    std::set<Point> square;
    // The loop includes 20, because the outline does draw its right and bottom sides at the given
    // coordinates, unlike fillrect. Each side has 11 points and the four corners are shared, so
    // the set holds 40.
    for (int i = 10; i <= 20; ++i) {
        square.insert({i, 10});
        square.insert({i, 20});
        square.insert({10, i});
        square.insert({20, i});
    }
    EXPECT_EQ(square, Lit(*cg));

    // A line that leaves the picture is cut at its edge.
    ASSERT_EQ("", Cmd(cg, "fillrect"));
    EXPECT_EQ("", Cmd(cg, "line -5,3,40,3,0xFFFFFF"));
    // Of x from -5 to 39 only 0 to 31 lie on the picture, which leaves 32 pixels in row 3.
    EXPECT_EQ(32u, Lit(*cg).size());
    // Script values are not checked: a line of any length costs only what
    // lies on the picture.
    EXPECT_EQ("", Cmd(cg, "LINERECT -2147483647-1,-2147483647-1,2147483647,2147483647,0xFFFFFF"));
    EXPECT_EQ("", Cmd(cg, "line -2000000000,5,2000000000,5,0xFFFFFF"));
    // Row 3 still holds its 32 pixels and the long line adds 32 in row 5. The total of 64 also
    // shows that the huge outline, whose sides all lie outside the picture, drew nothing.
    EXPECT_EQ(64u, Lit(*cg).size());
}

// The two colour orders meet in one value here: 0x0000FF is blue to line but red to fillrect.
// Changing either command to the other's order would swap red and blue in scripts that use it.
TEST_F(Objects, LineColoursAre0xRRGGBBAndFillColoursWindowsColours) {
    CSSCCGLayer* cg = Picture("c", 8, 8);
    EXPECT_EQ("", Cmd(cg, "line 0,0,4,0,0x0000FF"));
    EXPECT_EQ(RGB(0, 0, 255), cg->GetPixel(0, 0));  // blue
    EXPECT_EQ("", Cmd(cg, "LINERECT 0,2,3,5,0x00FF00"));
    EXPECT_EQ(RGB(0, 255, 0), cg->GetPixel(0, 2));
    EXPECT_EQ("", Cmd(cg, "fillrect 0,6,2,7,0x0000FF"));
    EXPECT_EQ(RGB(255, 0, 0), cg->GetPixel(0, 6));  // red

    // At 32 bits the pen writes alpha 0, as every colour conversion does.
    EXPECT_EQ("", Cmd(cg, "bit 32"));
    EXPECT_EQ("", Cmd(cg, "line 0,7,8,7,0x123456"));
    // The comparison covers the whole 32-bit value, so it also checks that the alpha byte is 0.
    // The operand 0x123456 is stored as 0x563412, with red in the lowest byte.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), cg->GetPixel(3, 7));
}

TEST_F(Objects, ShowHidesAndBringsBackAPictureInTheTarget) {
    CSSCCGLayer* cg = Picture("c", 4, 4);
    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,4,4,0xFFFFFF"));
    ASSERT_EQ("", Cmd(cg, "pos 10,20"));
    SvDIB target;
    target.Create(64, 64, 24);
    auto frame = [&] {
        // The target is cleared first so that a hidden picture cannot seem visible through pixels
        // of the frame before. SvDIB's own FillRect takes the colour first, while the script
        // command takes it last.
        target.FillRect(0, 0, 0, 64, 64);
        Scripter().OnDraw(&target);
        return Lit(target);
    };
    // A 4 x 4 picture at (10, 20) covers x 10 to 13 and y 20 to 23.
    std::set<Point> at;
    for (int y = 20; y < 24; ++y)
        for (int x = 10; x < 14; ++x) at.insert({x, y});
    EXPECT_EQ(at, frame());
    EXPECT_EQ("", Cmd(cg, "show 0"));
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ("", Cmd(cg, "show 1"));
    EXPECT_EQ(at, frame());
}

TEST_F(Objects, ObjectsAreDrawnInNameOrder) {
    // "b" is created first but sorts after "a": it is drawn over it.
    CSSCCGLayer* b = Picture("b", 4, 4);
    CSSCCGLayer* a = Picture("a", 4, 4);
    ASSERT_EQ("", Cmd(b, "fillrect 0,0,4,4,0x0000FF"));
    ASSERT_EQ("", Cmd(a, "fillrect 0,0,4,4,0x00FF00"));
    SvDIB target;
    target.Create(8, 8, 24);
    Scripter().OnDraw(&target);
    // Red is the fill of "b". Drawing in order of creation would have put the green "a" on top, so
    // a script controls the stacking through the names it gives.
    EXPECT_EQ(RGB(255, 0, 0), target.GetPixel(1, 1));
}

TEST_F(Objects, OpacityKeyAndAlphaSettings) {
    CSSCCGLayer* cg = Picture("c", 4, 4);
    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,4,4,0xFFFFFF"));
    EXPECT_EQ("", Cmd(cg, "alpha 64"));
    EXPECT_EQ(64, cg->GetOpacity());
    SvDIB target;
    target.Create(4, 4, 24);
    cg->Draw(&target);
    // Opacity counts to 128 and not to 255, so 64 is half: white over black gives about 255 * 64 /
    // 128 = 127. The bounds leave room for rounding.
    const int grey = GetRValue(target.GetPixel(2, 2));
    EXPECT_GT(grey, 110);
    EXPECT_LT(grey, 145);

    EXPECT_EQ("", Cmd(cg, "sprite 1"));
    EXPECT_TRUE(cg->IsColorKeyEnabled());
    EXPECT_EQ("", Cmd(cg, "sprite"));
    EXPECT_FALSE(cg->IsColorKeyEnabled());
    EXPECT_EQ("", Cmd(cg, "setcolorkey 0x123456"));
    EXPECT_EQ(0x123456u, cg->GetColorKey());
    EXPECT_EQ("", Cmd(cg, "maskmode 1"));
    EXPECT_TRUE(cg->HasAlpha());
    // Per-pixel alpha needs a fourth byte, so switching it on also turned the 24-bit picture into
    // a 32-bit one.
    EXPECT_EQ(32, cg->GetBitCount());
    EXPECT_EQ("", Cmd(cg, "maskmode 0"));
    EXPECT_FALSE(cg->HasAlpha());

    // A depth the bitmap layer cannot make leaves the picture as it is.
    CSSCCGLayer* same = Picture("s", 2, 2);
    // The fill gives the pixels a known colour, so the loop can tell a picture left alone from one
    // that was made anew at the same depth.
    ASSERT_EQ("", Cmd(same, "fillrect 0,0,2,2,0x0000FF"));
    for (const char* rest : {"bit 7", "bit", "bit -24", "bit 0x7FFFFFFF"}) {
        // A refused depth is not reported to the script: the command returns the empty message as
        // if it had worked.
        EXPECT_EQ("", Cmd(same, rest));
        EXPECT_EQ(24, same->GetBitCount()) << rest;
        EXPECT_EQ(RGB(255, 0, 0), same->GetPixel(1, 1)) << rest;
    }
}

TEST_F(Objects, ImportmaskTilesTheMasksRedOrMakesEveryAlpha255) {
    // A 2 x 1 mask whose red components are 0x40 and 0xC0.
    {
        SvDIB mask;
        mask.Create(2, 1, 24);
        // Green and blue hold small, different values, so taking the alpha from the wrong
        // component would show in the result.
        mask.SetPixel(0, 0, RGB(0x40, 1, 2));
        mask.SetPixel(1, 0, RGB(0xC0, 3, 4));
        mask.SaveBMP(ExePath("mask.bmp"), false);
    }
    CSSCCGLayer* cg = Picture("c", 4, 2);
    // The fill is a Windows colour and must come through unchanged when the import widens the
    // picture to 32 bits.
    ASSERT_EQ("", Cmd(cg, "fillrect 0,0,4,2,0x010203"));
    EXPECT_EQ("", Cmd(cg, "importmask \"mask.bmp\""));
    EXPECT_TRUE(cg->HasAlpha());
    // The 2 x 1 mask repeats in both directions: columns 0 and 2 get alpha 0x40, columns 1 and 3
    // get 0xC0, and the second row equals the first.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ((x % 2 ? 0xC0000000u : 0x40000000u) | 0x010203u, cg->GetPixel(x, y)) << x << "," << y;

    // Clearing the alpha to 0 first means that the 255 found below can only come from the import
    // whose file is missing.
    EXPECT_EQ("", Cmd(cg, "clsmask"));
    EXPECT_EQ(0x010203u, cg->GetPixel(0, 0));
    EXPECT_EQ("", Cmd(cg, "importmask missing.bmp"));
    EXPECT_TRUE(cg->HasAlpha());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(0xFF010203u, cg->GetPixel(x, y)) << x << "," << y;

    // On a 24-bit picture a missing mask turns per-pixel alpha on, opaque.
    CSSCCGLayer* flat = Picture("f", 2, 2);
    EXPECT_EQ("", Cmd(flat, "importmask"));
    EXPECT_TRUE(flat->HasAlpha());
    EXPECT_EQ(0xFF000000u, flat->GetPixel(1, 1));
}

TEST_F(Objects, LoadbmpReadsFromTheProgramFolderOrLeavesThePictureEmpty) {
    {
        SvDIB picture;
        picture.Create(3, 2, 24);
        // The marked pixel is the bottom right corner, so a picture loaded upside down or mirrored
        // would not pass.
        picture.SetPixel(2, 1, RGB(9, 8, 7));
        picture.SaveBMP(ExePath("pic.bmp"), false);
    }
    CSSCCGLayer* cg = Make<CSSCCGLayer>("CGLAYER", "c");
    EXPECT_EQ("", Cmd(cg, "loadbmp \"PIC.BMP\""));  // names differing in case are found
    ASSERT_NE(nullptr, cg->GetBits());
    EXPECT_EQ(3, cg->GetWidth());
    EXPECT_EQ(RGB(9, 8, 7), cg->GetPixel(2, 1));
    EXPECT_EQ("", Cmd(cg, "loadbmp nothing.bmp"));
    // A failed load does not keep the picture loaded before it. The script gets no message and no
    // error box appears, so an empty picture is the only sign.
    EXPECT_EQ(nullptr, cg->GetBits());
    EXPECT_TRUE(Dialogs().Boxes().empty());
    // A name that would leave the program folder finds nothing there.
    EXPECT_EQ("", Cmd(cg, "loadbmp ..\\..\\pic.bmp"));
    EXPECT_EQ("", Cmd(cg, "loadbmp /etc/passwd"));
    EXPECT_EQ(nullptr, cg->GetBits());
}

TEST_F(Objects, CreateWithRefusedSidesLeavesItEmptyAndDrawingSafe) {
    SvDIB target;
    target.Create(16, 16, 24);
    for (const char* create : {"create 0,5", "create -1,5", "create 5,0", "create 5,-1", "create 100000,1",
                               "create 16384,16384,32", "create 4,4,7"}) {
        // Each round starts from a picture with pixels, so the null check proves that a refused
        // create drops the old bitmap and does not merely fail to make a new one. The cases cover
        // zero and negative sides, a side that is too long, a total size of 16384 * 16384 * 4
        // bytes (1 GiB) and an unsupported depth.
        CSSCCGLayer* cg = Picture("c", 4, 4);
        EXPECT_EQ("", Cmd(cg, create));
        EXPECT_EQ(nullptr, cg->GetBits()) << create;
        for (const char* rest : {"fillrect", "line 0,0,9,9,0xFFFFFF", "LINERECT 0,0,9,9,0xFFFFFF", "cls", "cls24",
                                 "clsmask", "bit 32", "maskmode 1", "importmask none.bmp", "sprite 1", "alpha 9"})
            EXPECT_EQ("", Cmd(cg, rest)) << create << " " << rest;
        // Drawing must accept a picture without bits. The target is checked once after the loop,
        // which is enough because nothing clears it in between.
        cg->Draw(&target);
    }
    EXPECT_TRUE(Lit(target).empty());
}

TEST_F(Objects, TextLayerRectAndPosSetTheirPositions) {
    CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
    int px = -1, py = -1;
    // Both corners of rect are inclusive: the width is 109 - 10 + 1 = 100 and the height is 69 -
    // 20 + 1 = 50.
    EXPECT_EQ("", Cmd(layer, "rect 10,20,109,69"));
    EXPECT_EQ(10, layer->GetX());
    EXPECT_EQ(20, layer->GetY());
    layer->GetPosition(px, py);
    EXPECT_EQ(0, px);  // the layer's own position is not changed
    EXPECT_EQ(0, py);
    // The pointer stays valid through the later commands: rect and size make the bitmap anew
    // inside the same surface object, as the width checks further down rely on.
    SvDIB* surface = layer->GetSurfaceBitmap();
    EXPECT_EQ(100, surface->GetWidth());
    EXPECT_EQ(50, surface->GetHeight());
    EXPECT_EQ(32, surface->GetBitCount());
    EXPECT_TRUE(surface->HasAlpha());
    EXPECT_EQ(0, layer->GetRect()->left);
    EXPECT_EQ(100, layer->GetRect()->right);
    EXPECT_EQ(50, layer->GetRect()->bottom);

    // A text layer has two positions. GetX and GetY give where the surface is drawn, which both
    // rect and pos set; GetPosition gives the layer's own, which pos sets and rect leaves alone.
    EXPECT_EQ("", Cmd(layer, "pos 5,6"));
    EXPECT_EQ(5, layer->GetX());
    EXPECT_EQ(6, layer->GetY());
    layer->GetPosition(px, py);
    EXPECT_EQ(5, px);
    EXPECT_EQ(6, py);
    EXPECT_EQ(0, layer->GetRect()->left);  // the rectangle stays in surface coordinates

    EXPECT_EQ("", Cmd(layer, "rect 30,40,39,49"));
    EXPECT_EQ(30, layer->GetX());
    EXPECT_EQ(40, layer->GetY());
    layer->GetPosition(px, py);
    EXPECT_EQ(5, px);
    EXPECT_EQ(6, py);
    EXPECT_EQ(10, surface->GetWidth());

    EXPECT_EQ("", Cmd(layer, "size 64,32"));
    EXPECT_EQ(64, surface->GetWidth());
    EXPECT_EQ(32, surface->GetHeight());
    EXPECT_EQ(30, layer->GetX());  // size moves nothing
    EXPECT_EQ(Unknown(), Cmd(layer, "bogus"));
}

// The sides come from right - left + 1, which can leave the range of an int: 0 to 0x7FFFFFFF would
// be 2^31 wide, and -2147483648 to 2147483647 would be 2^32. The rectangle 5,5,4,4 gives exactly
// 0, and 0 to -5 gives -4.
TEST_F(Objects, TextLayerSidesOutsideTheBitmapsRangeLeaveItEmpty) {
    SvDIB target;
    target.Create(16, 16, 24);
    CSSCFont* font = Make<CSSCFont>("FONT", "f");
    (void)font;
    for (const char* rect : {"rect 0,0,-5,10", "rect 0,0,0x7FFFFFFF,10", "rect -2147483648,0,2147483647,10",
                             "rect 0,-2147483648,10,2147483647", "rect 5,5,4,4", "size 0,0", "size -3,4",
                             "size 100000,2"}) {
        CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
        // Without a font, cls and PrintText would stop early, and the empty surface would not be
        // put to the test.
        ASSERT_EQ("", Cmd(layer, "selectfont f"));
        EXPECT_EQ("", Cmd(layer, rect));
        EXPECT_EQ(nullptr, layer->GetSurfaceBitmap()->GetBits()) << rect;
        EXPECT_EQ("", Cmd(layer, "cls"));
        int length = 3;
        layer->PrintText("abc", length, 0, false);
        layer->Draw(&target);
    }
    EXPECT_TRUE(Lit(target).empty());
}

TEST_F(Objects, TextLayerWithoutAFontNeitherClearsNorPrints) {
    CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
    ASSERT_EQ("", Cmd(layer, "size 40,20"));
    SvDIB* surface = layer->GetSurfaceBitmap();
    // The fill has both alpha and colour set, so a clear or a print that touched the surface would
    // show in either.
    surface->FillRect(0xFF112233, 0, 0, 40, 20);
    EXPECT_EQ("", Cmd(layer, "cls"));
    EXPECT_EQ(0xFF112233u, surface->GetPixel(5, 5));
    int length = 2;
    layer->PrintText("AB", length, 0, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(0xFF112233u, surface->GetPixel(x, y));

    // With a font "cls" clears to the surface's key, alpha 0.
    Make<CSSCFont>("FONT", "f");
    ASSERT_EQ("", Cmd(layer, "selectfont f"));
    EXPECT_EQ("", Cmd(layer, "cls"));
    // Only the alpha byte is compared; the colour part of the key is left open here.
    EXPECT_EQ(0u, surface->GetPixel(5, 5) >> 24);
}

TEST_F(Objects, TextLayerDrawsItsSurfaceAtTheDrawPosition) {
    CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
    ASSERT_EQ("", Cmd(layer, "rect 3,4,4,5"));  // 2 x 2 drawn at (3, 4)
    // The surface is drawn through its per-pixel alpha, so the fill needs 0xFF in the top byte to
    // appear at all.
    layer->GetSurfaceBitmap()->FillRect(0xFFFFFFFF, 0, 0, 2, 2);
    SvDIB target;
    target.Create(8, 8, 24);
    layer->Draw(&target);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ((std::set<Point>{{3, 4}, {4, 4}, {3, 5}, {4, 5}}), Lit(target));
    target.FillRect(0, 0, 0, 8, 8);
    ASSERT_EQ("", Cmd(layer, "show 0"));
    layer->Draw(&target);
    EXPECT_TRUE(Lit(target).empty());
}

TEST_F(Objects, FontSettingsReachTheRenderer) {
    CSSCFont* font = Make<CSSCFont>("FONT", "f");
    EXPECT_EQ("", Cmd(font, "color 0x0000FF"));
    EXPECT_EQ(0x0000FFu, font->GetColor());
    EXPECT_EQ("", Cmd(font, "bkcolor 0x123456"));
    EXPECT_EQ(0x123456u, font->GetBackColor());
    // This height is the distance taken by a line of text, not the size of the letters, which
    // changesize sets below. Likewise hspace is the space between lines, while wspace acts between
    // characters.
    EXPECT_EQ("", Cmd(font, "height 20"));
    EXPECT_EQ(20, font->GetLineHeight());
    EXPECT_EQ("", Cmd(font, "hspace 5"));
    EXPECT_EQ(5, font->GetLineSpacing());
    EXPECT_EQ("", Cmd(font, "bold 1"));
    EXPECT_TRUE(font->GetBold());
    EXPECT_EQ("", Cmd(font, "backoffset 2"));
    EXPECT_EQ(2, font->GetShadowOffset());
    EXPECT_EQ("", Cmd(font, "quality 2"));
    EXPECT_EQ(2, font->GetQuality());
    EXPECT_EQ("", Cmd(font, "changesize 20"));
    EXPECT_EQ(20, font->GetFont()->GetHeight());
    // A width of 0 lets the system choose the letter width that suits the height.
    EXPECT_EQ(0, font->GetFont()->GetLogFont()->lfWidth);
    // "size" belongs to the text layer's table. A font refuses it, although it takes "changesize".
    EXPECT_EQ(Unknown(), Cmd(font, "size 3"));

    // A FONT draws nothing.
    SvDIB target;
    target.Create(8, 8, 24);
    font->Draw(&target);
    EXPECT_TRUE(Lit(target).empty());
}

TEST_F(Objects, FontWidthAndSpacingShowInTheCharacterBoxes) {
    CSSCTextLayer* layer = Make<CSSCTextLayer>("TEXTLAYER", "t");
    CSSCFont* font = Make<CSSCFont>("FONT", "f");
    ASSERT_EQ("", Cmd(layer, "size 200,40"));
    ASSERT_EQ("", Cmd(layer, "selectfont f"));
    int length = 2;
    layer->PrintText("AB", length, 0, false);
    ASSERT_EQ(2, font->GetCharBoxCount());
    // This is the natural step from A to B, taken before a width is forced; it depends on the font
    // the system supplies.
    const int measured = font->GetCharBoxes()[1].x - font->GetCharBoxes()[0].x;

    EXPECT_EQ("", Cmd(font, "width 20"));
    EXPECT_EQ("", Cmd(font, "wspace 3"));
    layer->Clear();
    length = 2;
    layer->PrintText("AB", length, 0, false);
    ASSERT_EQ(2, font->GetCharBoxCount());
    // The forced width and the extra space add up: 20 + 3 = 23 from one box to the next.
    EXPECT_EQ(23, font->GetCharBoxes()[1].x - font->GetCharBoxes()[0].x);
    // If the natural step happened to be 23, the check above would pass even with both commands
    // ignored.
    EXPECT_NE(measured, 23);
}

// Every cut of the commands of each kind, and corrupted copies of them, run
// without failing: only the messages of the tables come out.
TEST_F(Objects, CutAndCorruptedCommandsAreSafe) {
    StartGame();
    {
        SvDIB mask;
        mask.Create(3, 3, 8);
        mask.SaveBMP(ExePath("m.bmp"), false);
    }
    const std::vector<std::string> commands = {
        "create 24,16,32", "fillrect 1,2,20,10,0xFF00FF", "line -3,-3,30,20,0x00FF00", "LINERECT 2,2,9,9,F001",
        "importmask \"m.bmp\"", "loadbmp \"m.bmp\"", "bit 8", "cls24", "clsmask", "setbkcolor 0x10", "alpha -5",
        "size 30,20", "rect 1,2,30,20", "selectfont f", "pos 4,5", "show 1", "changesize 9", "quality 1",
        "width 3", "wspace 1", "cls", "maskmode 1", "sprite 1",
    };
    // A NUL can end a text early, and a lone quote or bracket leaves a token open. The array is a
    // plain list of characters and not a string literal, so sizeof gives the number of entries,
    // with the leading NUL counted and no terminator added.
    const char nasty[] = {'\0', '\x81', '"', '(', ')', ',', '-', ' ', '\r', 'F', 'x', '%', '>', '\\'};
    const std::set<std::string> allowed = {"", CSSCObject::kUnknownOperator, "オブジェクト型不正: FONT"};
    // A fixed seed gives the same corrupted commands on each run, so a failure can be repeated
    // from its printed text.
    unsigned seed = 99;
    auto run = [&](const std::string& rest) {
        for (const char* type : {"FONT", "CGLAYER", "TEXTLAYER"}) {
            // The object takes its type as its name and so replaces the one from the previous
            // call. Each command therefore meets a newly constructed object, usually one without a
            // bitmap.
            CSSCObject* o = Scripter().CreateObject(type, type);
            const std::string message = Cmd(o, rest);
            // The message for an undefined object contains the damaged name, so it cannot be
            // listed in full; searching from position 0 accepts it by its beginning alone.
            if (!allowed.count(message) && message.rfind("未定義のオブジェクト変数:", 0) != 0)
                ADD_FAILURE() << type << " " << rest << ": " << message;
        }
    };
    // This gives an intact "selectfont f" something to find. It outlasts the loop because run uses
    // only the type names.
    Scripter().CreateObject("FONT", "f");
    for (const std::string& command : commands) {
        // The bounds include both the empty text and the complete command.
        for (size_t cut = 0; cut <= command.size(); ++cut) run(command.substr(0, cut));
        for (int round = 0; round < 40; ++round) {
            std::string bad = command;
            for (int k = 0; k < 2; ++k) {
                // Unsigned arithmetic wraps by definition, so the generator needs no range check.
                // Position and character are taken from the higher bits because the lowest bits of
                // such a sequence repeat quickly. Both replacements may hit the same place, in
                // which case the second one counts.
                seed = seed * 1103515245u + 12345u;
                bad[(seed >> 8) % bad.size()] = nasty[(seed >> 16) % sizeof nasty];
            }
            run(bad);
        }
    }
    SvDIB target;
    target.Create(32, 32, 24);
    // No pixels are compared here; the point is that whatever state the last commands left behind
    // can still be drawn.
    Scripter().OnDraw(&target);
}

}  // namespace
