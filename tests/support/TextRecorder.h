// Records every text the device-context text calls draw, in place of the
// FreeType service: the string, the position, the colour and the font's
// height, escapement and orientation (from the font's logical description),
// and the pixels it went to. Measures with fixed metrics a test can set (each
// byte `byteWidth` pixels wide, cells of the font's height or `cellHeight`).
// With `fillCells` set it fills the cell of each character in the text
// colour, so that tests reading the pixels of text see where text went.
// Installed for its lifetime.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/GdiText.h"
#include "platform/graphics/TextRasterizer.h"

namespace testsupport {

class TextRecorder : public platform::ITextRasterizer {
public:
    struct Drawn {
        std::string text;  // CP932, exactly the bytes drawn
        int x, y;
        COLORREF colour;   // 0x00BBGGRR
        int height;        // lfHeight of the font
        int escapement, orientation;
        const std::uint8_t* bits;  // the target's pixel memory
        int red() const { return GetRValue(colour); }
        int green() const { return GetGValue(colour); }
        int blue() const { return GetBValue(colour); }
    };

    TextRecorder() { platform::SetTextRasterizer(this); }
    ~TextRecorder() override { platform::SetTextRasterizer(nullptr); }
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    bool TextOut(const platform::PixelTarget& target, const platform::TextState& state, int x, int y,
                 const char* text, int length) override {
        if (!state.font || !target.bits) return false;
        const LOGFONTA* lf = platform::GetFontLogFont(state.font);
        Drawn d{std::string(text, static_cast<std::size_t>(length > 0 ? length : 0)),
                x,
                y,
                state.textColor & 0xFFFFFF,
                lf ? static_cast<int>(lf->lfHeight) : 0,
                lf ? static_cast<int>(lf->lfEscapement) : 0,
                lf ? static_cast<int>(lf->lfOrientation) : 0,
                target.bits};
        if (fillCells) Fill(target, d, CellHeight(state.font));
        m_drawn.push_back(std::move(d));
        return true;
    }

    bool Measure(HFONT font, const char* text, int length, int maxExtent, int* fit, int* dx, SIZE* size) override {
        if (!font) return false;
        int fitted = 0;
        for (int i = 0; i < length;) {
            const int n = CharBytes(text, i, length);
            if ((i + n) * byteWidth <= maxExtent) fitted = i + n;
            if (dx)
                for (int k = 0; k < n; ++k) dx[i + k] = (i + n) * byteWidth;
            i += n;
        }
        if (fit) *fit = fitted;
        if (size) *size = SIZE{length * byteWidth, CellHeight(font)};
        return true;
    }

    const std::vector<Drawn>& All() const { return m_drawn; }
    // The strings drawn, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : m_drawn) out.push_back(d.text);
        return out;
    }
    void Clear() { m_drawn.clear(); }

    // Fixed metrics: the advance of one byte, and the cell height (0: the
    // font's height, 16 for a font of height 0).
    int byteWidth = 8;
    int cellHeight = 0;
    // Fill each character's cell (byteWidth per byte, the cell height high)
    // in the text colour.
    bool fillCells = false;

private:
    static int CharBytes(const char* text, int i, int length) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        return lead && i + 1 < length ? 2 : 1;
    }

    int CellHeight(HFONT font) const {
        if (cellHeight > 0) return cellHeight;
        const LOGFONTA* lf = platform::GetFontLogFont(font);
        const int h = lf ? std::abs(static_cast<int>(lf->lfHeight)) : 0;
        return h > 0 ? h : 16;
    }

    static void Put(const platform::PixelTarget& t, int x, int y, COLORREF c) {
        std::uint8_t* row = t.Row(y);
        const std::uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        switch (t.bitCount) {
        case 32:
            row[x * 4] = b;
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = r;
            break;
        case 24:
            row[x * 3] = b;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = r;
            break;
        case 16: {
            const std::uint16_t v = static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            row[x * 2] = static_cast<std::uint8_t>(v & 0xFF);
            row[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
        case 8: {
            int best = 0, bestDistance = 1 << 30;
            for (int i = 0; t.palette && i < t.paletteSize; ++i) {
                const int dr = t.palette[i].red - r, dg = t.palette[i].green - g, db = t.palette[i].blue - b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) bestDistance = d, best = i;
            }
            row[x] = static_cast<std::uint8_t>(best);
            break;
        }
        default: break;
        }
    }

    void Fill(const platform::PixelTarget& t, const Drawn& d, int height) const {
        const int width = static_cast<int>(d.text.size()) * byteWidth;
        for (int y = d.y < 0 ? 0 : d.y; y < d.y + height && y < t.height; ++y)
            for (int x = d.x < 0 ? 0 : d.x; x < d.x + width && x < t.width; ++x) Put(t, x, y, d.colour);
    }

    std::vector<Drawn> m_drawn;
};

}  // namespace testsupport
