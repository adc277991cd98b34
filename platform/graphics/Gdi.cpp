/*
 * Carries out a subset of GDI in plain memory: bitmaps, device contexts, brushes and pens are heap
 * structs, and drawing writes straight into pixel rows. Each drawing call first turns its context
 * into a PixelTarget through GetDCPixelTarget, clips to it, then copies raw bytes or indices where
 * formats agree and otherwise converts colours through ColourWriter. A bitmap and the context it
 * is selected into point at each other, and selecting or deleting either must keep both links in
 * step. Contexts for windows come from the getter installed with SetWindowDCProvider.
 */
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

struct HBITMAP__ {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int stride = 0;
    // Owned by the bitmap: allocated in CreateDIBSection and freed in DeleteObject. Stride is the
    // byte length of one stored row, padding included.
    std::uint8_t* bits = nullptr;
    bool bottomUp = true;
    platform::PaletteEntry palette[256] = {};
    // The context that holds this bitmap, or null. A bitmap is in at most one context at a time,
    // and that context's `selected` points back here.
    HDC selectedInto = nullptr;
};

// Pixels come from the selected bitmap or, without one, from `target`. The pen, font and bitmap
// are borrowed, so deleting the context leaves them alive.
struct HDC__ {
    bool screen = false;
    HBITMAP selected = nullptr;
    bool hasTarget = false;
    platform::PixelTarget target;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    void* font = nullptr;
    HPEN pen = nullptr;
    POINT position{0, 0};
};

struct HBRUSH__ {
    COLORREF colour = 0;
};

struct HPEN__ {
    int width = 1;
    COLORREF colour = 0;
};

namespace platform {
namespace {

HDC__ MakeScreenDC() {
    HDC__ dc;
    dc.screen = true;
    return dc;
}
// The one context shared by every GetDC(nullptr). It is not on the heap, so DeleteDC refuses it,
// and bitmaps cannot be selected into it; having no pixels, it makes drawing calls fail.
HDC__ g_screenDC = MakeScreenDC();
WindowDCGetter g_getWindowDC = nullptr;
WindowDCReleaser g_releaseWindowDC = nullptr;

bool SupportedDepth(int bitCount) {
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

// The view borrows the bitmap's pixels and palette, so it is valid only until the bitmap is
// deleted. Later palette changes show through it, because it holds a pointer and not a copy.
PixelTarget BitmapTarget(HBITMAP b) {
    PixelTarget t;
    t.bits = b->bits;
    t.width = b->width;
    t.height = b->height;
    t.stride = b->stride;
    t.bitCount = b->bitCount;
    t.bottomUp = b->bottomUp;
    if (b->bitCount <= 8) {
        t.palette = b->palette;
        t.paletteSize = 1 << b->bitCount;
    }
    return t;
}

// Colour of a pixel as a COLORREF.
COLORREF ReadColour(const PixelTarget& t, int x, int y) {
    const std::uint8_t* row = t.Row(y);
    int index = 0;
    switch (t.bitCount) {
    // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 5.
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); break;
    case 8: index = row[x]; break;
    case 16: {
        unsigned p = row[2 * x] | (row[2 * x + 1] << 8);
        // Five bits a channel are widened by a shift, so full intensity reads as 248 and not 255.
        // ColourWriter shifts back by the same amount, so a 16-bit colour survives the round trip.
        return RGB(((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3);
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default: return 0;
    }
    if (!t.palette || index >= t.paletteSize) return 0;
    const PaletteEntry& e = t.palette[index];
    return RGB(e.red, e.green, e.blue);
}

// Only for depths up to 8, where a pixel is a palette index; other depths would fall into the
// one-byte default.
int ReadIndex(const PixelTarget& t, int x, int y) {
    const std::uint8_t* row = t.Row(y);
    switch (t.bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
    }
}

// At 1 and 4 bits a byte is shared between pixels, so the neighbours' bits are kept: writing index
// 10 at x = 3 turns the byte 0x12 into 0x1A.
void WriteIndex(const PixelTarget& t, int x, int y, int index) {
    std::uint8_t* row = t.Row(y);
    switch (t.bitCount) {
    case 1: {
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>((index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case 4:
        if (x & 1) row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default: row[x] = static_cast<std::uint8_t>(index); break;
    }
}

// Writes colours into one target, finding palette entries as GDI does.
class ColourWriter {
public:
    // Only a reference is kept, so the target must outlive the writer.
    explicit ColourWriter(const PixelTarget& t) : m_t(t) {}

    void Write(int x, int y, COLORREF c) {
        std::uint8_t* row = m_t.Row(y);
        switch (m_t.bitCount) {
        case 16: {
            // Each channel loses its low three bits: RGB(255, 128, 8) becomes 31, 16 and 1, packed
            // as 0x7E01 and stored low byte first.
            unsigned p = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
            row[2 * x] = static_cast<std::uint8_t>(p);
            row[2 * x + 1] = static_cast<std::uint8_t>(p >> 8);
            break;
        }
        case 24:
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
            break;
        case 32:
            row[4 * x] = GetBValue(c);
            row[4 * x + 1] = GetGValue(c);
            row[4 * x + 2] = GetRValue(c);
            row[4 * x + 3] = 0;
            break;
        default: WriteIndex(m_t, x, y, Nearest(c)); break;
        }
    }

private:
    // Finds the palette entry with the smallest squared RGB distance; on a tie the lowest index
    // wins. Results are cached per colour, as large areas repeat few colours, so the palette must
    // not change while the writer lives. Without a palette the answer is index 0.
    int Nearest(COLORREF c) {
        auto found = m_cache.find(c);
        if (found != m_cache.end()) return found->second;
        int best = 0;
        long bestDistance = -1;
        int count = m_t.palette ? std::min(m_t.paletteSize, 1 << m_t.bitCount) : 0;
        for (int i = 0; i < count; ++i) {
            const PaletteEntry& e = m_t.palette[i];
            long dr = static_cast<long>(e.red) - GetRValue(c);
            long dg = static_cast<long>(e.green) - GetGValue(c);
            long db = static_cast<long>(e.blue) - GetBValue(c);
            long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        m_cache.emplace(c, best);
        return best;
    }

    const PixelTarget& m_t;
    std::unordered_map<COLORREF, int> m_cache;
};

// Whether the source's palette is the start of the destination's, so that
// indices can be copied unchanged.
bool TablesAgree(const PixelTarget& dst, const PixelTarget& src) {
    // A deeper source could hold indices that do not fit the destination. A 4-bit source matches
    // an 8-bit destination when the first 16 entries are equal; the reserved byte is not compared.
    if (src.bitCount > 8 || dst.bitCount > 8 || src.bitCount > dst.bitCount) return false;
    if (!src.palette || !dst.palette) return false;
    int n = std::min(src.paletteSize, 1 << src.bitCount);
    if (n > dst.paletteSize) return false;
    for (int i = 0; i < n; ++i) {
        const PaletteEntry& a = src.palette[i];
        const PaletteEntry& b = dst.palette[i];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue) return false;
    }
    return true;
}

// Copies a w x h block from src (sx, sy) to dst (dx, dy), both counted from
// the top, clipped to both. Returns the rows copied.
int CopyBlock(const PixelTarget& dst, int dx, int dy, const PixelTarget& src, int sx, int sy, int w, int h) {
    if (!dst.bits || !src.bits) return 0;
    // Moving one edge moves its partner: with dx = -3, sx = 0 and w = 10, the copy starts at sx =
    // 3, dx = 0 with w = 7. Clipping the destination second can only raise sx and sy, so neither
    // start is negative afterwards.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, src.width - sx, dst.width - dx});
    h = std::min({h, src.height - sy, dst.height - dy});
    if (w <= 0 || h <= 0) return 0;

    // Whole rows can be moved when both sides have the same depth of at least a byte. At 8 bits
    // the palettes must agree too, or the same index would mean another colour.
    if (src.bitCount == dst.bitCount && src.bitCount >= 8 && (src.bitCount > 8 || TablesAgree(dst, src))) {
        int bpp = src.bitCount / 8;
        for (int j = 0; j < h; ++j)
            std::memmove(dst.Row(dy + j) + dx * bpp, src.Row(sy + j) + sx * bpp, static_cast<size_t>(w) * bpp);
        return h;
    }
    // Reached with agreeing palettes at 1 or 4 bits, or from a smaller depth to a larger one.
    // Copying the index keeps duplicates apart, where a colour search would settle on the first
    // equal entry.
    if (TablesAgree(dst, src)) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) WriteIndex(dst, dx + i, dy + j, ReadIndex(src, sx + i, sy + j));
        return h;
    }
    ColourWriter writer(dst);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) writer.Write(dx + i, dy + j, ReadColour(src, sx + i, sy + j));
    return h;
}

// A view of DIB memory described by a header; false when it cannot be one.
bool DibView(const BITMAPINFO* info, const void* bits, PaletteEntry* palette, PixelTarget& out) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (!SupportedDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0) return false;
    // The const is dropped only to fit PixelTarget; callers use this view as a source and do not
    // write through it.
    out.bits = static_cast<std::uint8_t*>(const_cast<void*>(bits));
    out.width = h.biWidth;
    out.height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    out.bottomUp = h.biHeight > 0;
    out.bitCount = h.biBitCount;
    out.stride = DibStride(h.biWidth, h.biBitCount);
    if (h.biBitCount <= 8) {
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            palette[i] = PaletteEntry{q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved};
        }
        // The view points into the caller's palette array, which therefore has to live as long as
        // the view.
        out.palette = palette;
        out.paletteSize = 1 << h.biBitCount;
    }
    return true;
}

}  // namespace

int DibStride(int width, int bitCount) {
    if (width <= 0 || !SupportedDepth(bitCount)) return 0;
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
    // words or 16 bytes. The product is formed in 64 bits so that a large width cannot overflow
    // it.
    return static_cast<int>(((static_cast<long long>(width) * bitCount + 31) / 32) * 4);
}

BITMAPINFOHEADER MakeDibHeader(int width, int height, int bitCount) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = height > 0 ? static_cast<DWORD>(static_cast<long long>(DibStride(width, bitCount)) * height) : 0;
    return h;
}

void SetBitmapColorTable(HBITMAP bitmap, int start, int count, const RGBQUAD* colours) {
    if (!bitmap || !colours) return;
    for (int i = 0; i < count; ++i) {
        int at = start + i;
        // Entries outside the table are skipped and the rest still written: start 250 with count
        // 10 sets 250 to 255.
        if (at < 0 || at > 255) continue;
        bitmap->palette[at] = PaletteEntry{colours[i].rgbBlue, colours[i].rgbGreen, colours[i].rgbRed,
                                           colours[i].rgbReserved};
    }
}

bool GetBitmapPixelTarget(HBITMAP bitmap, PixelTarget& out) {
    if (!bitmap) return false;
    out = BitmapTarget(bitmap);
    return true;
}

// Copies the description but not the pixels; the memory behind it stays the caller's and must
// outlive the context. DeleteDC frees the context alone.
HDC CreateTargetDC(const PixelTarget& target) {
    HDC dc = new HDC__;
    dc->hasTarget = true;
    dc->target = target;
    return dc;
}

bool GetDCPixelTarget(HDC hdc, PixelTarget& out) {
    if (!hdc) return false;
    // A selected bitmap takes precedence over the fixed target, which comes back into use once the
    // bitmap is deselected. On failure `out` is left untouched.
    if (hdc->selected) {
        out = BitmapTarget(hdc->selected);
        return true;
    }
    if (hdc->hasTarget) {
        out = hdc->target;
        return true;
    }
    return false;
}

void* SetSelectedFont(HDC hdc, void* font) {
    if (!hdc) return nullptr;
    void* old = hdc->font;
    hdc->font = font;
    return old;
}

void* GetSelectedFont(HDC hdc) { return hdc ? hdc->font : nullptr; }

void SetWindowDCProvider(WindowDCGetter get, WindowDCReleaser release) {
    g_getWindowDC = get;
    g_releaseWindowDC = release;
}

}  // namespace platform

using platform::PixelTarget;

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void*, DWORD) {
    // Cleared first, so that every failing return leaves the caller with a null pixel pointer.
    if (bits) *bits = nullptr;
    if (!info) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biCompression != BI_RGB || !platform::SupportedDepth(h.biBitCount)) return nullptr;
    // A negative height asks for rows stored top down.
    const bool bottomUp = h.biHeight > 0;
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart. A height of zero also lands here and is rejected below.
    const long long height = bottomUp ? h.biHeight : -static_cast<long long>(h.biHeight);
    if (h.biWidth <= 0 || height <= 0) return nullptr;
    // Both sides are limited before the stride is computed, and the total is then checked in 64
    // bits before it reaches the allocation.
    if (h.biWidth > platform::kMaxBitmapSide || height > platform::kMaxBitmapSide) return nullptr;
    int stride = platform::DibStride(h.biWidth, h.biBitCount);
    long long bytes = static_cast<long long>(stride) * height;
    if (bytes > platform::kMaxBitmapBytes) return nullptr;
    // calloc: zeroed memory whose large pages are only touched when drawn.
    auto* memory = static_cast<std::uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (!memory) return nullptr;
    HBITMAP b = new HBITMAP__;
    b->width = h.biWidth;
    b->height = static_cast<int>(height);
    b->bottomUp = bottomUp;
    b->bitCount = h.biBitCount;
    b->stride = stride;
    b->bits = memory;
    if (h.biBitCount <= 8) platform::SetBitmapColorTable(b, 0, 256, info->bmiColors);
    if (bits) *bits = memory;
    return b;
}

// The result is 32 bits deep whatever context is passed, with rows stored bottom up for a positive
// height. Size checks and failure are those of CreateDIBSection.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr);
}

BOOL DeleteObject(HBITMAP bitmap) {
    if (!bitmap) return FALSE;
    // The context must let go first, or it would keep drawing into freed memory. Pixel pointers
    // and targets taken from this bitmap end with it.
    if (bitmap->selectedInto) bitmap->selectedInto->selected = nullptr;
    std::free(bitmap->bits);
    delete bitmap;
    return TRUE;
}

int GetObject(HBITMAP bitmap, int size, BITMAP* out) {
    if (!bitmap || !out || size < static_cast<int>(sizeof(BITMAP))) return 0;
    out->bmType = 0;
    out->bmWidth = bitmap->width;
    out->bmHeight = bitmap->height;
    out->bmWidthBytes = bitmap->stride;
    out->bmPlanes = 1;
    out->bmBitsPixel = static_cast<WORD>(bitmap->bitCount);
    out->bmBits = bitmap->bits;
    return static_cast<int>(sizeof(BITMAP));
}

// The new context has no bitmap, so drawing on it fails until one is selected.
HDC CreateCompatibleDC(HDC) { return new HDC__; }

BOOL DeleteDC(HDC hdc) {
    if (!hdc || hdc->screen) return FALSE;
    // The bitmap outlives the context and can then be selected elsewhere or deleted without
    // following a stale link.
    if (hdc->selected) hdc->selected->selectedInto = nullptr;
    delete hdc;
    return TRUE;
}

HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
    if (!hdc || hdc->screen) return nullptr;
    HBITMAP old = hdc->selected;
    // The old bitmap is unlinked before the new one is linked, so selecting the same bitmap again
    // ends with both links set. A bitmap held by another context is taken from it. Null just
    // deselects, and a null return means either that nothing was selected or that the call was
    // refused.
    if (old) old->selectedInto = nullptr;
    if (bitmap) {
        if (bitmap->selectedInto) bitmap->selectedInto->selected = nullptr;
        bitmap->selectedInto = hdc;
    }
    hdc->selected = bitmap;
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    if (!hdc) return 0;
    COLORREF old = hdc->textColour;
    hdc->textColour = colour;
    return old;
}
COLORREF GetTextColor(HDC hdc) { return hdc ? hdc->textColour : 0; }

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    if (!hdc) return 0;
    COLORREF old = hdc->bkColour;
    hdc->bkColour = colour;
    return old;
}
COLORREF GetBkColor(HDC hdc) { return hdc ? hdc->bkColour : 0; }

int SetBkMode(HDC hdc, int mode) {
    if (!hdc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = hdc->bkMode;
    hdc->bkMode = mode;
    return old;
}
int GetBkMode(HDC hdc) { return hdc ? hdc->bkMode : 0; }

int GetDeviceCaps(HDC hdc, int index) {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: {
        PixelTarget t;
        // A context without pixels, such as the screen's or a null one, reports 32 bits.
        if (platform::GetDCPixelTarget(hdc, t)) return t.bitCount;
        return 32;
    }
    default: return 0;
    }
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return &platform::g_screenDC;
    return platform::g_getWindowDC ? platform::g_getWindowDC(hwnd) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) return 0;
    // The shared screen context never came from the window provider, so it must not be handed to
    // its release function.
    if (hdc->screen) return 1;
    return platform::g_releaseWindowDC ? platform::g_releaseWindowDC(hwnd, hdc) : 0;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (rop != SRCCOPY) return FALSE;
    PixelTarget d, s;
    if (!platform::GetDCPixelTarget(dest, d) || !platform::GetDCPixelTarget(src, s)) return FALSE;
    // The row count is ignored: a copy clipped away completely still succeeds, and only a context
    // without a target or another raster operation fails.
    platform::CopyBlock(d, x, y, s, srcX, srcY, width, height);
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    HBRUSH b = new HBRUSH__;
    b->colour = colour & 0xFFFFFF;
    return b;
}

BOOL DeleteObject(HBRUSH brush) {
    if (!brush) return FALSE;
    delete brush;
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    PixelTarget t;
    if (!rect || !brush || !platform::GetDCPixelTarget(hdc, t) || !t.bits) return 0;
    // Right and bottom are exclusive, so a rectangle with left equal to right covers nothing. An
    // empty result after clipping still returns 1.
    int left = std::max<LONG>(rect->left, 0), top = std::max<LONG>(rect->top, 0);
    int right = std::min<LONG>(rect->right, t.width), bottom = std::min<LONG>(rect->bottom, t.height);
    if (right <= left || bottom <= top) return 1;
    platform::ColourWriter writer(t);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) writer.Write(x, y, brush->colour);
    return 1;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
    PixelTarget d, s;
    platform::PaletteEntry palette[256];
    if (!platform::GetDCPixelTarget(hdc, d) || !platform::DibView(info, bits, palette, s)) return 0;
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return 0;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    // Which stored scan lines `bits` holds; rows outside them are not drawn.
    long long firstScan = startScan, lastScan = static_cast<long long>(startScan) + lines;  // exclusive
    // The sum is formed in 64 bits, as two unsigned 32-bit values can exceed an int. Clamping to
    // the image height lets StretchDIBits pass 0x7FFFFFFF to mean all scans.
    lastScan = std::min<long long>(lastScan, s.height);
    if (firstScan >= lastScan) return 0;
    // The source rectangle counted from the top of the whole DIB.
    long long topY = s.bottomUp ? static_cast<long long>(s.height) - srcY - h : srcY;
    // `bits` starts at scan line startScan and holds the scans up to
    // lastScan: bottom-up those are the rows height-lastScan .. height-
    // startScan-1 counted from the top.
    PixelTarget part = s;
    part.height = static_cast<int>(lastScan - firstScan);
    // Makes topY relative to the rows held. In a bottom-up image 100 high with startScan 20 and 30
    // lines, the buffer holds rows 50 to 79 from the top. Copying the full height starts at topY =
    // 0, which becomes -50 here, and CopyBlock then skips 50 destination rows and copies 30.
    topY -= s.bottomUp ? s.height - lastScan : firstScan;
    // Refuses offsets far outside any image, which also keeps the narrowing to int below exact.
    if (topY < -0x40000000LL || topY > 0x40000000LL) return 0;
    return platform::CopyBlock(d, x, y, part, srcX, static_cast<int>(topY), w, h);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    // Equal sizes need no scaling and take the faster block copy. That path returns the rows
    // really copied, while the scaled path below returns the full height even when parts were
    // clipped.
    if (width == srcWidth && height == srcHeight)
        return SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), srcX, srcY, 0,
                                 0x7FFFFFFF, bits, info, usage);
    PixelTarget d, s;
    platform::PaletteEntry palette[256];
    if (!platform::GetDCPixelTarget(hdc, d) || !platform::DibView(info, bits, palette, s)) return 0;
    long long topY = s.bottomUp ? static_cast<long long>(s.height) - srcY - srcHeight : srcY;
    platform::ColourWriter writer(d);
    for (int j = 0; j < height; ++j) {
        int dy = y + j;
        // Picks the source row by truncating division, without blending: 2 rows stretched to 5
        // give 0, 0, 0, 1, 1. Columns work the same way.
        long long sy = topY + static_cast<long long>(j) * srcHeight / height;
        if (dy < 0 || dy >= d.height || sy < 0 || sy >= s.height) continue;
        for (int i = 0; i < width; ++i) {
            int dx = x + i;
            long long sx = srcX + static_cast<long long>(i) * srcWidth / width;
            if (dx < 0 || dx >= d.width || sx < 0 || sx >= s.width) continue;
            writer.Write(dx, dy, platform::ReadColour(s, static_cast<int>(sx), static_cast<int>(sy)));
        }
    }
    return height;
}

// --- Pens ---------------------------------------------------------------------

HPEN CreatePen(int, int width, COLORREF colour) {
    HPEN p = new HPEN__;
    // The style is ignored. Widths below 1 become 1, which LineTo draws with ThinLine.
    p->width = width < 1 ? 1 : width;
    p->colour = colour & 0xFFFFFF;
    return p;
}

BOOL DeleteObject(HPEN pen) {
    if (!pen) return FALSE;
    delete pen;
    return TRUE;
}

HPEN SelectObject(HDC hdc, HPEN pen) {
    if (!hdc) return nullptr;
    HPEN old = hdc->pen;
    // The context only borrows the pen, so select another or null before deleting it; LineTo reads
    // through this pointer. The first call returns null, because a new context has no pen object.
    hdc->pen = pen;
    return old;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    if (!hdc) return FALSE;
    if (previous) *previous = hdc->position;
    hdc->position = POINT{x, y};
    return TRUE;
}

namespace {

// A one-pixel line from (x0, y0) up to but not including (x1, y1): one
// pixel a step along the longer side, the other coordinate rounded. Only
// the steps whose longer-side coordinate lies on the target are walked, so
// that a line far outside costs nothing.
void ThinLine(const PixelTarget& t, int x0, int y0, int x1, int y1, COLORREF colour) {
    platform::ColourWriter writer(t);
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0) return;
    const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const long long dMinor = xMajor ? dy : dx;
    const int dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const long long size = xMajor ? t.width : t.height;
    // Steps i with 0 <= major0 + dir * i < size.
    long long first = dir > 0 ? -major0 : major0 - (size - 1);
    // For x from -50 to 200 on a target 100 wide, first is 50 and last is 149, which walks exactly
    // x = 0 to 99.
    long long last = dir > 0 ? size - 1 - major0 : major0;
    first = std::max(first, 0LL);
    // Stopping at steps - 1 leaves out the end point, so joined lines do not draw their shared
    // pixel twice.
    last = std::min(last, steps - 1);
    for (long long i = first; i <= last; ++i) {
        const long long major = major0 + dir * i;
        // Rounded to the nearest, halves away from the start.
        const __int128 num = static_cast<__int128>(2 * i) * dMinor;  // up to 2^65
        // From (0, 0) to (4, 2) the rows are 0, 1, 1, 2. Negative values are negated, rounded and
        // negated back because integer division truncates towards zero; this makes a line going up
        // mirror one going down.
        const __int128 twice = 2 * static_cast<__int128>(steps);
        const long long minor =
            minor0 + static_cast<long long>(num >= 0 ? (num + steps) / twice : -((-num + steps) / twice));
        const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
        // The walked range bounds only the longer side; the other coordinate can still be off the
        // target.
        if (x >= 0 && y >= 0 && x < t.width && y < t.height) writer.Write(static_cast<int>(x), static_cast<int>(y), colour);
    }
}

// Every pixel whose distance to the segment is at most half the width.
void WideLine(const PixelTarget& t, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    platform::ColourWriter writer(t);
    const double radius = width / 2.0;
    const double r2 = radius * radius;
    // The box around the segment is widened by the radius plus one so that truncation loses no
    // pixel: width 3 has radius 1.5 and reach 2.
    const long long reach = static_cast<long long>(radius) + 1;
    const long long left = std::max<long long>(0, std::min(x0, x1) - reach);
    const long long right = std::min<long long>(t.width - 1, std::max(x0, x1) + reach);
    const long long top = std::max<long long>(0, std::min(y0, y1) - reach);
    const long long bottom = std::min<long long>(t.height - 1, std::max(y0, y1) + reach);
    const double vx = static_cast<double>(x1) - x0, vy = static_cast<double>(y1) - y0;
    const double length2 = vx * vx + vy * vy;
    for (long long y = top; y <= bottom; ++y)
        for (long long x = left; x <= right; ++x) {
            const double px = static_cast<double>(x) - x0, py = static_cast<double>(y) - y0;
            // Projects the pixel onto the line, 0 being the start and 1 the end. Clamping measures
            // pixels beyond an end from that end point, which gives round caps and, unlike
            // ThinLine, includes the end. A segment without length becomes a disc: width 2 draws a
            // pixel and its four neighbours.
            double along = length2 > 0 ? (px * vx + py * vy) / length2 : 0;
            along = std::clamp(along, 0.0, 1.0);
            const double ex = px - along * vx, ey = py - along * vy;
            if (ex * ex + ey * ey <= r2) writer.Write(static_cast<int>(x), static_cast<int>(y), colour);
        }
}

}  // namespace

BOOL LineTo(HDC hdc, int x, int y) {
    if (!hdc) return FALSE;
    const POINT from = hdc->position;
    // The position moves before the target is checked, so it advances even when nothing can be
    // drawn. The start is saved first for that reason.
    hdc->position = POINT{x, y};
    PixelTarget t;
    if (!platform::GetDCPixelTarget(hdc, t) || !t.bits) return FALSE;
    // Without a selected pen the line is black and one pixel wide.
    const int width = hdc->pen ? hdc->pen->width : 1;
    const COLORREF colour = hdc->pen ? hdc->pen->colour : 0;
    if (width <= 1)
        ThinLine(t, from.x, from.y, x, y, colour);
    else
        WideLine(t, from.x, from.y, x, y, width, colour);
    return TRUE;
}
