// A text renderer with bitmap glyphs: characters listed in the "GameFont"
// area of a definition file are drawn as cells of a cell group (the same
// file's "Cell" area); every other character takes the GDI path.
#pragma once

#include <cstdint>

#include "IDBuffer.h"
#include "SvCellGroup.h"
#include "SvTextFont.h"

class SvGameFont : public SvTextFont {
public:
    SvGameFont();
    ~SvGameFont() override;

    // As the base, but a character found in the tables is drawn as its
    // glyph cell with its top-left corner at (x, y), even when wider than
    // the room; returns the bytes drawn as a glyph (0 for GDI characters).
    int OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) override;
    // Reads the glyph cells and the "GameFont" area of the file (relative
    // to the program folder). False after an error was shown; a full table
    // throws "IDBuffer<T,T> overflow" out of Load.
    virtual bool Load(const char* file);

    SvCellGroup& GetCells() { return m_cells; }

    // The key of a two-byte character: lead byte low, second byte high.
    static std::uint16_t DoubleKey(const char* p) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
    }

protected:
    int DrawGlyph(SvDIB* target, int cell, int bytes, int& x, int y, int& room, const char*& text, int& length);

    IDBuffer<std::uint16_t, std::uint8_t> m_singleTable;
    IDBuffer<std::uint16_t, std::uint16_t> m_doubleTable;
    SvCellGroup m_cells;
};
