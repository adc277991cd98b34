/*
 * Maps characters to picture cells and draws them, leaving the rest to the base class. Load reads
 * the cells first, then the character-to-cell lines into one table for one-byte and one for
 * two-byte characters. OutChar picks the table by character length and passes a hit to DrawGlyph,
 * which moves the caller's x, room, text and length past the glyph.
 */
#include "SvGameFont.h"

#include <cstdio>
#include <string>

#include "GetCharLength.h"
#include "SvDefinitionLines.h"
#include "SvLoadedFile.h"
#include "SvTextReader.h"

namespace {

[[noreturn]] void Fail(const std::string& message) { throw SvDefinitionError{message}; }

// Measures with a null buffer first, then prints; the extra byte takes the terminator and is
// removed again.
std::string Format(const char* format, const char* a, const char* b = "") {
    std::string out;
    out.resize(std::snprintf(nullptr, 0, format, a, b) + 1);
    std::snprintf(out.data(), out.size(), format, a, b);
    out.pop_back();
    return out;
}

}  // namespace

SvGameFont::SvGameFont() {
    m_singleTable.Init(64);
    m_doubleTable.Init(64);
}

SvGameFont::~SvGameFont() = default;

int SvGameFont::DrawGlyph(SvDIB* target, int cell, int bytes, int& x, int y, int& room, const char*& text,
                          int& length) {
    // Cell numbers come from the data file: a number that names no cell is
    // an empty cell, drawn as nothing and 0 wide.
    m_cells.Draw(target, cell, x, y);
    const SvCell& c = m_cells.GetCell(cell);
    const int w = c.right - c.left;
    const int h = c.bottom - c.top;
    m_lastWidth = w;
    m_lastHeight = h;
    x += w;
    // May go below zero: a 16-wide cell with 10 left gives -6, since the glyph is drawn whole.
    room -= w;
    text += bytes;
    length = length > bytes ? length - bytes : 0;
    return bytes;
}

int SvGameFont::OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) {
    if (text && length >= 1 && *text != '\0') {
        if (GetCharLength(text) == 2) {
            // The bytes 0x82 0xA0 make the key 0xA082, built by the same DoubleKey that Load
            // stores with.
            std::uint16_t cell = 0;
            // A pair cut by the length alone is a whole character, as in
            // SvTextFont::OutChar.
            if (text[1] != '\0' && m_doubleTable.Find(DoubleKey(text), cell)) {
                return DrawGlyph(target, cell, 2, x, y, room, text, length);
            }
        } else {
            std::uint8_t cell = 0;
            // Unsigned as in Load; a signed char from 0x80 up would be sign-extended into a
            // different key.
            if (m_singleTable.Find(static_cast<unsigned char>(*text), cell)) {
                return DrawGlyph(target, cell, 1, x, y, room, text, length);
            }
        }
    }
    // Null text, a zero length and the terminator also end up here, so the base settles those
    // cases.
    return SvTextFont::OutChar(target, x, y, room, text, length);
}

bool SvGameFont::Load(const char* file) {
    m_singleTable.Init(80);
    m_doubleTable.Init(60);
    if (!m_cells.Load(file)) return false;
    const std::string name = file ? file : "";
    SvDefinitionLines lines("GameFont");
    return lines.Run([&](SvDefinitionLines& loop) {
        SvLoadedFile loaded(name.c_str());
        const char* data = loaded.Lock();
        if (!data) Fail(Format("File Load Err.\n\n\"%s\"", name.c_str()));
        SvTextReader reader(data, static_cast<int>(loaded.GetSize()));
        const char* body = nullptr;
        int length = 0;
        if (reader.FindSection("GameFont", body, length) != 0)
            Fail(Format("セクション不明\n[%s]\n\n\"%s\"", "GameFont", name.c_str()));
        loop.Read(body, length, [&](SvTextReader& line) {
            if (!line.Match("#font")) Fail("unknown command");
            // The character may be as long as the line; it is checked after reading.
            std::string character;
            line.ReadString(character);
            if (character.size() != 1 && character.size() != 2) Fail("Not 1/2 bytes code");
            line.SkipBlanks();
            char c = 0;
            // The comma operator reads a character only when the line has not ended, so a missing
            // "=" and a wrong character give the same error.
            if (line.IsEnd() || (line.ReadChar(c), c != '=')) Fail("Syntax Err '='");
            int number = 0;
            line.ReadValueComma(number, 0);
            // A one-byte character keeps the low 8 bits of its cell number, so its cells must lie
            // in 0-255 (300 would become 44); a two-byte one keeps 16 bits.
            if (character.size() == 1)
                m_singleTable.Add(static_cast<unsigned char>(character[0]), static_cast<std::uint8_t>(number & 0xFF));
            else
                m_doubleTable.Add(DoubleKey(character.data()), static_cast<std::uint16_t>(number & 0xFFFF));
        });
    });
}
