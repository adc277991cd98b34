// Picture files written by the tests themselves: BMP at every depth and
// header size, MAG streams planned unit by unit (with a model of what they
// decode to), PNG through libpng's writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/PngWriter.h"
#include "platform/graphics/Win32Gdi.h"

namespace fixtures {

inline void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline int Stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// --- BMP -------------------------------------------------------------------

struct BmpSpec {
    int width = 4;
    int height = 3;
    int bitCount = 8;
    int headerSize = 40;  // 40, 108 or 124 (or anything, to be refused)
    bool topDown = false;
    bool zeroImageSize = true;
    bool bitfields = false;  // BI_BITFIELDS with the default masks
    std::uint32_t masks[3] = {0, 0, 0};  // other masks when non-zero
    std::string signature = "BM";
    int gap = 0;  // bytes between the table and the pixels
    int paletteEntries = -1;  // -1: 1 << bitCount for depths up to 8
    // Index (up to 8 bits), 5-5-5 (16 bits) or 0xAARRGGBB (24, 32 bits).
    std::function<std::uint32_t(int x, int y)> pixel = [](int x, int y) { return static_cast<std::uint32_t>(x + 3 * y); };
};

// Palette of the fixtures: entry i is a colour of its own.
inline RGBQUAD FixtureColour(int i) {
    return RGBQUAD{static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 37) & 0xFF), static_cast<BYTE>(i), 0};
}

inline std::string MakeBmp(const BmpSpec& spec) {
    const int stride = Stride(spec.width, spec.bitCount);
    std::string pixels;
    for (int k = 0; k < spec.height; ++k) {
        const int y = spec.topDown ? k : spec.height - 1 - k;
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < spec.width; ++x) {
            std::uint32_t v = spec.pixel(x, y);
            switch (spec.bitCount) {
            case 1: if (v & 1) row[x >> 3] = static_cast<char>(row[x >> 3] | (0x80 >> (x & 7))); break;
            case 4: row[x >> 1] = static_cast<char>(row[x >> 1] | ((x & 1) ? (v & 15) : ((v & 15) << 4))); break;
            case 8: row[x] = static_cast<char>(v); break;
            case 16: row[2 * x] = static_cast<char>(v); row[2 * x + 1] = static_cast<char>(v >> 8); break;
            case 24:
                row[3 * x] = static_cast<char>(v);
                row[3 * x + 1] = static_cast<char>(v >> 8);
                row[3 * x + 2] = static_cast<char>(v >> 16);
                break;
            case 32: for (int b = 0; b < 4; ++b) row[4 * x + b] = static_cast<char>(v >> (8 * b)); break;
            }
        }
        pixels += row;
    }
    int entries = spec.paletteEntries >= 0 ? spec.paletteEntries : (spec.bitCount <= 8 ? 1 << spec.bitCount : 0);
    const bool masksFollow = (spec.bitfields || spec.masks[0]) && spec.headerSize == 40;
    std::string info;
    Put32(info, static_cast<std::uint32_t>(spec.headerSize));
    Put32(info, static_cast<std::uint32_t>(spec.width));
    Put32(info, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height));
    Put16(info, 1);
    Put16(info, static_cast<unsigned>(spec.bitCount));
    Put32(info, (spec.bitfields || spec.masks[0]) ? BI_BITFIELDS : BI_RGB);
    Put32(info, spec.zeroImageSize ? 0 : static_cast<std::uint32_t>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, static_cast<std::uint32_t>(spec.paletteEntries > 0 ? spec.paletteEntries : 0));
    Put32(info, 0);
    std::string masks;
    std::uint32_t m[3] = {spec.masks[0], spec.masks[1], spec.masks[2]};
    if (!m[0] && spec.bitfields) {
        if (spec.bitCount == 16) { m[0] = 0x7C00; m[1] = 0x03E0; m[2] = 0x001F; }
        else { m[0] = 0xFF0000; m[1] = 0xFF00; m[2] = 0xFF; }
    }
    for (std::uint32_t v : m) Put32(masks, v);
    if (masksFollow) info += masks;
    else if (spec.headerSize > 40) {
        info += masks;  // V4/V5: red, green, blue masks, then alpha and the rest
        info.resize(static_cast<size_t>(spec.headerSize), '\0');
    }
    for (int i = 0; i < entries; ++i) {
        RGBQUAD q = FixtureColour(i);
        info += static_cast<char>(q.rgbBlue);
        info += static_cast<char>(q.rgbGreen);
        info += static_cast<char>(q.rgbRed);
        info += '\0';
    }
    info += std::string(static_cast<size_t>(spec.gap), '\x55');
    std::string file = spec.signature;
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

// --- MAG -------------------------------------------------------------------

struct MagPlan {
    int startX = 0, startY = 0, endX = 15, endY = 3;
    bool colours256 = false;
    unsigned char extraMode = 0;  // further screen-mode bits
    std::string comment = "fixture";
    std::vector<std::uint8_t> nibbles;   // one per unit, line by line
    std::vector<std::uint8_t> literals;  // two bytes per nibble 0, in order
    std::vector<RGBQUAD> palette;        // empty: FixtureColour
    bool onePaletteColour = false;
};

inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int MagPerFlag(const MagPlan& p) { return p.colours256 ? 4 : 8; }
inline int MagPositions(const MagPlan& p) {
    return FloorDiv(p.endX, MagPerFlag(p)) - FloorDiv(p.startX, MagPerFlag(p)) + 1;
}
inline int MagUnitsPerLine(const MagPlan& p) { return 2 * MagPositions(p); }
inline int MagHeight(const MagPlan& p) { return p.endY - p.startY + 1; }
inline int MagWidth(const MagPlan& p) { return p.endX - p.startX + 1; }
inline int MagSkip(const MagPlan& p) { return p.startX - FloorDiv(p.startX, MagPerFlag(p)) * MagPerFlag(p); }

// Fills the plan with units that use every nibble 0-15 and literal bytes
// from a simple generator.
inline void PlanAllNibbles(MagPlan& p, unsigned seed) {
    const int units = MagUnitsPerLine(p) * MagHeight(p);
    p.nibbles.clear();
    p.literals.clear();
    unsigned state = seed * 2654435761u + 1;
    for (int k = 0; k < units; ++k) {
        state = state * 1103515245u + 12345u;
        // Every third unit a literal, the others cycle through 1-15.
        int n = (k % 3 == 0) ? 0 : 1 + static_cast<int>((static_cast<unsigned>(k - k / 3 - 1) + seed) % 15);
        p.nibbles.push_back(static_cast<std::uint8_t>(n));
        if (n == 0) {
            p.literals.push_back(static_cast<std::uint8_t>(state >> 8));
            p.literals.push_back(static_cast<std::uint8_t>(state >> 20));
        }
    }
}

inline void PlanLiteralOnly(MagPlan& p, const std::function<std::uint8_t(int byteIndex)>& byte) {
    const int units = MagUnitsPerLine(p) * MagHeight(p);
    p.nibbles.assign(static_cast<size_t>(units), 0);
    p.literals.clear();
    for (int k = 0; k < 2 * units; ++k) p.literals.push_back(byte(k));
}

inline std::string MakeMag(const MagPlan& p) {
    const int positions = MagPositions(p), height = MagHeight(p);
    // Flag bytes per position, XOR-coded against the line above.
    std::vector<std::uint8_t> previous(static_cast<size_t>(positions), 0);
    std::string flagA, flagB;
    unsigned char a = 0;
    int bit = 0;
    for (int row = 0; row < height; ++row)
        for (int i = 0; i < positions; ++i) {
            size_t k = static_cast<size_t>(row * 2 * positions + 2 * i);
            std::uint8_t f = static_cast<std::uint8_t>((p.nibbles[k] << 4) | p.nibbles[k + 1]);
            std::uint8_t change = f ^ previous[static_cast<size_t>(i)];
            previous[static_cast<size_t>(i)] = f;
            if (change) {
                a = static_cast<unsigned char>(a | (0x80 >> bit));
                flagB += static_cast<char>(change);
            }
            if (++bit == 8) {
                flagA += static_cast<char>(a);
                a = 0;
                bit = 0;
            }
        }
    if (bit) flagA += static_cast<char>(a);
    const int count = p.colours256 ? 256 : 16;
    std::string palette;
    for (int i = 0; i < count; ++i) {
        RGBQUAD q = p.onePaletteColour ? RGBQUAD{10, 20, 30, 0}
                    : i < static_cast<int>(p.palette.size()) ? p.palette[static_cast<size_t>(i)]
                                                              : FixtureColour(i);
        palette += static_cast<char>(q.rgbGreen);
        palette += static_cast<char>(q.rgbRed);
        palette += static_cast<char>(q.rgbBlue);
    }
    std::string pixels(p.literals.begin(), p.literals.end());
    const std::uint32_t offA = static_cast<std::uint32_t>(32 + palette.size());
    const std::uint32_t offB = offA + static_cast<std::uint32_t>(flagA.size());
    const std::uint32_t offP = offB + static_cast<std::uint32_t>(flagB.size());
    std::string header;
    header += '\0';  // top of header
    header += '\0';  // machine
    header += '\0';  // machine flags
    header += static_cast<char>((p.colours256 ? 0x80 : 0x00) | p.extraMode);
    Put16(header, static_cast<unsigned>(p.startX));
    Put16(header, static_cast<unsigned>(p.startY));
    Put16(header, static_cast<unsigned>(p.endX));
    Put16(header, static_cast<unsigned>(p.endY));
    Put32(header, offA);
    Put32(header, offB);
    Put32(header, static_cast<std::uint32_t>(flagB.size()));
    Put32(header, offP);
    Put32(header, static_cast<std::uint32_t>(pixels.size()));
    std::string file = "MAKI02  ";
    file += "TEST";
    file += p.comment;
    file += '\x1A';
    return file + header + palette + flagA + flagB + pixels;
}

// What the plan decodes to, from the format's rules: each unit is a literal
// or a copy of the unit `left` units before it and `up` lines above, counted
// in the picture's memory (bottom-up lines, one after the other), so a
// copy to the left of x = 0 reaches into the end of the line below; a copy
// from outside the memory is a zero unit. Returned as lines, top first,
// 4 bytes per flag position.
inline std::vector<std::uint8_t> MagModel(const MagPlan& p) {
    static const int left[16] = {0, 1, 2, 4, 0, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    static const int up[16] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8, 16};
    const int units = MagUnitsPerLine(p), height = MagHeight(p);
    const long long total = static_cast<long long>(units) * height;
    std::vector<std::uint16_t> memory(static_cast<size_t>(total), 0);  // bottom-up units
    size_t literal = 0;
    for (int row = 0; row < height; ++row)
        for (int u = 0; u < units; ++u) {
            const int n = p.nibbles[static_cast<size_t>(row * units + u)];
            const long long at = static_cast<long long>(height - 1 - row) * units + u;
            if (n == 0) {
                memory[static_cast<size_t>(at)] =
                    static_cast<std::uint16_t>(p.literals[literal] | (p.literals[literal + 1] << 8));
                literal += 2;
                continue;
            }
            const long long from = at - left[n] + static_cast<long long>(up[n]) * units;
            memory[static_cast<size_t>(at)] = (from < 0 || from >= total) ? 0 : memory[static_cast<size_t>(from)];
        }
    std::vector<std::uint8_t> out;
    for (int row = 0; row < height; ++row)
        for (int u = 0; u < units; ++u) {
            const std::uint16_t v = memory[static_cast<size_t>(static_cast<long long>(height - 1 - row) * units + u)];
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    return out;
}

// Palette index of picture pixel (x, y) in the model's lines.
inline int MagModelIndex(const MagPlan& p, const std::vector<std::uint8_t>& model, int x, int y) {
    const size_t lineBytes = static_cast<size_t>(MagUnitsPerLine(p) * 2);
    const int px = x + MagSkip(p);
    const std::uint8_t* line = &model[static_cast<size_t>(y) * lineBytes];
    if (p.colours256) return line[px];
    return (px & 1) ? (line[px >> 1] & 15) : (line[px >> 1] >> 4);
}

// --- PNG -------------------------------------------------------------------

inline std::string MakePng(platform::PngWriteSpec spec, const std::vector<std::uint8_t>& rows) {
    spec.rows = rows.data();
    std::vector<std::uint8_t> out;
    platform::WritePng(spec, out);
    return std::string(out.begin(), out.end());
}

}  // namespace fixtures
