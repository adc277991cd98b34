// The prologue-text layer's escapes over the text recorder: the font
// afterwards, the bytes consumed, what is drawn as text and the extra pixel
// after an escape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/SvDIB.h"
#include "engine/SvFont.h"
#include "scenes/PrologueTextBuffer.h"
#include "support/TextRecorder.h"

namespace {

struct Case {
    std::string text;
    int consumed;        // OutChar's result: escape bytes and glyph-cell bytes
    int advanced;        // how far the text pointer moved
    int height;          // the font's height afterwards
    std::string face;    // the font's face afterwards
    std::string drawn;   // what the recorder saw
    bool extraPixel;
};

// Draws one call of OutChar; returns x moved on.
int OutOnce(PrologueTextBuffer& buffer, SvDIB& target, const std::string& text, int& consumed, int& room,
            int* advanced = nullptr) {
    const char* at = text.c_str();
    int length = 0x40000000;
    int x = 0, y = 0;
    room = 1000;
    consumed = buffer.OutChar(&target, x, y, room, at, length);
    if (advanced) *advanced = static_cast<int>(at - text.c_str());
    return x;
}

TEST(PrologueTextBuffer, EscapesTable) {
    const std::string gothic = "ＭＳ Ｐゴシック";
    const std::string mincho = "ＭＳ Ｐ明朝";
    const Case cases[] = {
        {"\\s24あ", 4, 6, 24, gothic, "あ", true},
        {"\\S24", 4, 4, 24, gothic, "", false},
        {"\\fo0X", 4, 5, 18, gothic, "X", true},
        {"\\fo1X", 4, 5, 18, mincho, "X", true},
        {"\\fo9X", 4, 5, 18, gothic, "X", true},
        {"\\fxX", 0, 1, 18, gothic, "\\", false},
        {"\\bo0X", 4, 5, 18, gothic, "X", true},
        {"\\nX", 2, 2, 18, gothic, "", false},
        {"\\qX", 0, 1, 18, gothic, "\\", false},
        {"\\s", 0, 1, 18, gothic, "\\", false},
        {"\\fo", 0, 1, 18, gothic, "\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TextRecorder recorder;
        SvDIB target;
        target.Create(64, 64, 32);
        PrologueTextBuffer buffer;
        ASSERT_NE(nullptr, buffer.GetFont());
        buffer.GetFont()->SetFace(gothic.c_str(), 18, 0);
        // The same character without the escape, for the x it moves.
        int plainConsumed = 0, room = 0;
        PrologueTextBuffer plain;
        plain.GetFont()->SetFace(gothic.c_str(), c.height, 0);
        const int plainX = c.drawn.empty() ? 0 : OutOnce(plain, target, c.drawn, plainConsumed, room);
        recorder.Clear();
        int consumed = 0;
        int advanced = 0;
        const int x = OutOnce(buffer, target, c.text, consumed, room, &advanced);
        EXPECT_EQ(c.consumed, consumed);
        // The escape and the one character drawn after it (the plain output
        // counts none of its bytes in the result, but moves past them).
        EXPECT_EQ(c.advanced, advanced);
        EXPECT_EQ(c.height, std::abs(buffer.GetFont()->GetHeight()));
        EXPECT_EQ(c.face, buffer.GetFont()->GetFaceName());
        std::string drawn;
        for (const auto& d : recorder.All()) drawn += d.text;
        EXPECT_EQ(c.drawn.empty() ? "" : c.drawn.substr(0, c.drawn == "\\" ? 1 : c.drawn.size()), drawn.substr(0, c.drawn.size()));
        if (!c.drawn.empty() && c.drawn != "\\") {
            EXPECT_EQ(plainX + (c.extraPixel ? 1 : 0), x);
        }
    }
}

}  // namespace
