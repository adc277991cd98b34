/*
 * Keeps one bitmap section together with its header, colour table and optional memory DC, and
 * edits its pixels in place. A picture either owns its section or shows another picture's;
 * m_sharedFrom tells which, and decides whether the old bitmap may be deleted. Drawing into other
 * pictures goes through BMPCopy, which reads m_info and m_bits directly, so the two must change
 * together whenever the section is replaced. Pixel methods find their rows through Row, which
 * turns top-down coordinates into bottom-up memory. The methods that switch alpha on first widen
 * the picture to 32 bits through ConvertDepth, then write each pixel's fourth byte.
 */
#include "SvDIB.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr COLORREF kOutside = 0x050101;  // GetPixel outside the picture or at an unread depth

// A rectangle clamped to the picture; false when nothing is left.
bool ClampRect(int width, int height, int& left, int& top, int& right, int& bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    // Clamping can turn a rectangle inside out: in a picture 640 wide, edges 700 and 800 become
    // 700 and 640, which this test rejects.
    return right > left && bottom > top;
}

}  // namespace

SvDIB::SvDIB() { Init(); }

SvDIB::~SvDIB() {
    Release(true);
    // A shared picture keeps its own memory DC through Release; it is still
    // ours to delete.
    if (m_dc) {
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
}

// Leaves the bitmap, the bits and the DC untouched and releases nothing, so it is meant for a
// picture that holds no section, as in the constructor.
bool SvDIB::Init() {
    std::memset(&m_info, 0, sizeof m_info);
    m_opacity = 128;
    m_keyEnabled = FALSE;
    m_colorKey = 0;
    m_alpha = false;
    m_colorUsage = DIB_RGB_COLORS;
    m_direct = TRUE;
    m_sharedFrom = nullptr;
    return true;
}

// The DC goes first, so Release finds none to deselect from. A picture showing another's section
// loses its DC here but keeps the borrowed handles, because Release returns early for it.
void SvDIB::Free() {
    FreeDC();
    Release(false);
}

// On 8-bit pictures the key's low byte is the index written. After EnableAlpha the key carries
// alpha 255, so a cleared 32-bit area is opaque.
void SvDIB::ClearRect(int left, int top, int right, int bottom) { FillRect(m_colorKey, left, top, right, bottom); }

void SvDIB::DrawToDC(HDC hdc, int x, int y, int srcX, int srcY, int width, int height) {
    if (!hdc || width <= 0 || height <= 0 || !m_bits) return;
    const int w = GetWidth(), h = GetHeight();
    width = std::min(width, w);
    height = std::min(height, h);
    if (srcX > w || srcX + width < 0 || srcY > h || srcY + height < 0) return;
    // A negative source offset moves the target instead: srcX -10 with width 50 draws 40 pixels
    // from source column 0, starting 10 further right.
    if (srcX < 0) {
        x -= srcX;
        width += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        y -= srcY;
        height += srcY;
        srcY = 0;
    }
    width = std::min(width, w - srcX);
    height = std::min(height, h - srcY);
    if (width <= 0 || height <= 0) return;
    // Both calls draw unscaled. They count source rows from the bottom, hence the conversion: in a
    // picture 480 high, 50 rows from srcY 100 start at 480 - 100 - 50 = 330.
    if (m_direct) {
        SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), srcX, h - srcY - height,
                          0, static_cast<UINT>(h), m_bits, &m_info, m_colorUsage);
    } else {
        StretchDIBits(hdc, x, y, width, height, srcX, h - srcY - height, width, height, m_bits, &m_info, m_colorUsage,
                      SRCCOPY);
    }
}

int SvDIB::DrawTo(SvDIB* dest, const RECT* srcRect, int x, int y) {
    if (!dest) return 1;
    // Without a source rectangle the huge right and bottom edges stand for the whole picture;
    // BMPCopy trims them to its size in 64-bit arithmetic, so they cannot overflow.
    RECT r{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    if (srcRect) r = *srcRect;
    return BMPCopy(&dest->m_info, dest->m_bits, x, y, r.left, r.top, r.right, r.bottom);
}

int SvDIB::DrawTo(SvDIB* dest, int x, int y, int left, int top, int right, int bottom) {
    if (!dest) return 1;
    return BMPCopy(&dest->m_info, dest->m_bits, x, y, left, top, right, bottom);
}

// The target memory must be laid out like a picture's own, bottom-up with the stride DibStride
// gives, since the copy derives its row addresses from destInfo alone.
int SvDIB::DrawToBits(const BITMAPINFO* destInfo, void* destBits, const RECT* srcRect, int x, int y) {
    RECT r{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    if (srcRect) r = *srcRect;
    return BMPCopy(destInfo, destBits, x, y, r.left, r.top, r.right, r.bottom);
}

// The size comes from the header, which outlives the section: after Free or a failed creation the
// last size is still reported, so test m_bitmap to learn whether pixels exist.
int SvDIB::GetWidth() const { return m_info.bmiHeader.biWidth; }
int SvDIB::GetHeight() const { return m_info.bmiHeader.biHeight; }

// Handle, bits and colour table are copied once. When src replaces its section the copies go stale
// and the sharing must be set up again; src must also outlive its use here. Colour key, opacity
// and the alpha flag stay this picture's own.
HBITMAP SvDIB::ShareFrom(SvDIB* src) {
    Free();
    if (!src || src == this) return m_bitmap;
    // Our own section (if any) went with Free; from now on the other
    // picture's section is shown and never deleted here.
    m_sharedFrom = src;
    std::memcpy(&m_info, &src->m_info, sizeof m_info);
    m_bitmap = src->m_bitmap;
    m_bits = src->m_bits;
    m_colorUsage = DIB_RGB_COLORS;
    m_direct = TRUE;
    return m_bitmap;
}

HBITMAP SvDIB::Create(int width, int height, int bitCount) {
    SetHeader(width, height, bitCount);
    return CreateSection(nullptr);
}

// Changes only the description, not the pixels. Until CreateSection follows, an existing section
// no longer matches the header that the row arithmetic relies on.
void SvDIB::SetHeader(int width, int height, int bitCount) {
    m_info.bmiHeader = platform::MakeDibHeader(width, height, bitCount);
}

// A null header means the one already in m_info. The old pixels are lost, even when no new section
// can be made.
HBITMAP SvDIB::CreateSection(const BITMAPINFOHEADER* header) {
    if (header) std::memcpy(&m_info.bmiHeader, header, sizeof(BITMAPINFOHEADER));
    const bool hadDC = m_dc != nullptr;
    // Release deletes an owned picture's DC, and a new DC starts with default settings, so the
    // background mode and colour are carried over by hand.
    const int bkMode = hadDC ? GetBkMode(m_dc) : OPAQUE;
    const COLORREF bkColour = hadDC ? GetBkColor(m_dc) : 0xFFFFFF;
    Release(true);
    if (m_sharedFrom) {
        // A picture that showed another one's section gets one of its own.
        m_sharedFrom = nullptr;
        m_bitmap = nullptr;
        m_bits = nullptr;
    }
    // Pictures are stored bottom-up: a height of 0 or less makes none (the
    // drawing layer would make a top-down section of a negative one).
    m_bitmap = m_info.bmiHeader.biHeight > 0 ? CreateDIBSection(::GetDC(nullptr), &m_info, DIB_RGB_COLORS, &m_bits)
                                             : nullptr;
    const int bitCount = GetBitCount();
    if (m_bitmap && bitCount <= 8) {
        // Fills a default colour ramp, wrapping at 256: entry 200 gets blue 128 + 100 = 228, green
        // 400 - 256 = 144 and red 328 - 256 = 72. Below 8 bits only the entries the depth can
        // index are set.
        for (int i = 0; i < (1 << bitCount); ++i) {
            RGBQUAD& q = m_info.bmiColors[i];
            q.rgbBlue = static_cast<BYTE>(128 + i / 2);
            q.rgbGreen = static_cast<BYTE>((2 * i) % 256);
            q.rgbRed = static_cast<BYTE>((i + 128) % 256);
        }
        SyncColorTable();
    }
    if (hadDC) {
        GetDC(false);
        // A DC kept through sharing still selects the other picture's bitmap.
        SelectObject(m_dc, m_bitmap);
        SetBkMode(m_dc, bkMode);
        SetBkColor(m_dc, bkColour);
    }
    return m_bitmap;
}

// The DC is made on first use and then kept; it belongs to the picture, so callers must not delete
// it. Passing false does not restore an opaque background, it just leaves the mode as it was.
HDC SvDIB::GetDC(bool transparentBackground) {
    if (!m_dc) {
        m_dc = CreateCompatibleDC(::GetDC(nullptr));
        SelectObject(m_dc, m_bitmap);
    }
    if (transparentBackground) SetBkMode(m_dc, TRANSPARENT);
    return m_dc;
}

bool SvDIB::FreeDC() {
    if (!m_dc) return false;
    DeleteDC(m_dc);
    m_dc = nullptr;
    return true;
}

// Does nothing at all for a shared picture, its DC included. Otherwise the DC is deleted or made
// to let go of the bitmap first, because GDI does not delete a bitmap that is still selected.
void SvDIB::Release(bool freeDC) {
    if (m_sharedFrom) return;
    if (m_dc) {
        if (freeDC) FreeDC();
        else SelectObject(m_dc, static_cast<HBITMAP>(nullptr));
    }
    if (m_bitmap) {
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
        m_bits = nullptr;
    }
}

// Switching off clears the flag alone; depth and alpha bytes remain. Switching on again then
// resets every pixel to 255, so alpha from a mask does not survive an off and on. Switching on
// while already on changes nothing.
void SvDIB::EnableAlpha(bool on) {
    if (!on) {
        m_alpha = false;
        return;
    }
    if (m_alpha) return;
    m_alpha = true;
    ConvertDepth(32);
    SetAlphaRect(255, 0, 0, GetWidth(), GetHeight());
    // Makes ClearRect fill opaquely. Key matching is unaffected, since BMPCopy compares the colour
    // bits alone.
    m_colorKey |= 0xFF000000;
}

bool SvDIB::AlphaFromMask(SvDIB* mask) {
    if (!mask || !mask->m_bitmap || mask->GetWidth() <= 0 || mask->GetHeight() <= 0) return false;
    ConvertDepth(32);
    if (m_bitmap && GetBitCount() != 32) return false;  // no 32-bit section could be made
    const int mw = mask->GetWidth(), mh = mask->GetHeight();
    for (int y = 0; y < GetHeight(); ++y)
        for (int x = 0; x < GetWidth(); ++x) {
            // The mask's red channel is the alpha, and a mask smaller than the picture repeats:
            // with a mask 64 wide, column 70 reads mask column 6.
            COLORREF alpha = GetRValue(mask->GetPixel(x % mw, y % mh));
            SetPixel(x, y, (GetPixel(x, y) & 0xFFFFFF) | (alpha << 24));
        }
    m_alpha = true;
    return true;
}

// The alpha bits of rgb must be 0, because each pixel is compared with its own alpha masked off.
// Pixels that do not match keep their alpha, which is 255 if this call widened the picture.
void SvDIB::SetAlphaForColor(COLORREF rgb, BYTE alpha) {
    if (!m_bitmap) return;
    ConvertDepth(32);
    if (GetBitCount() != 32) return;
    m_alpha = true;
    for (int y = 0; y < GetHeight(); ++y)
        for (int x = 0; x < GetWidth(); ++x) {
            COLORREF c = GetPixel(x, y) & 0xFFFFFF;
            if (c == rgb) SetPixel(x, y, c | (static_cast<COLORREF>(alpha) << 24));
        }
}

// Writes alpha bytes without setting m_alpha, so BMPCopy ignores them until one of the other alpha
// methods sets it.
void SvDIB::SetAlphaRect(BYTE alpha, int left, int top, int right, int bottom) {
    if (!m_bits || GetBitCount() != 32) return;
    const int w = GetWidth(), h = GetHeight();
    if (right < 0 || left > w || bottom < 0 || top > h) return;
    if (!ClampRect(w, h, left, top, right, bottom)) return;
    for (int y = top; y < bottom; ++y) {
        BYTE* p = Row(y) + 4 * left + 3;
        for (int x = left; x < right; ++x, p += 4) *p = alpha;
    }
}

// On failure the old bitmap is returned and the depth stays, so callers that need the new depth
// check GetBitCount afterwards. Success replaces handle and bits: pointers taken earlier, and
// pictures sharing this section, no longer match.
HBITMAP SvDIB::ConvertDepth(int bitCount) {
    if (!m_bitmap || bitCount == GetBitCount()) return m_bitmap;
    BITMAPINFO converted;
    std::memcpy(&converted, &m_info, sizeof converted);
    converted.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    // Rows are padded to whole DWORDs: 10 pixels at 24 bits take 30 bytes, stored as 32, so 5 rows
    // need 160.
    converted.bmiHeader.biSizeImage =
        static_cast<DWORD>(static_cast<long long>(platform::DibStride(GetWidth(), bitCount)) * GetHeight());
    void* newBits = nullptr;
    HBITMAP created = CreateDIBSection(::GetDC(nullptr), &converted, DIB_RGB_COLORS, &newBits);
    if (!created) return m_bitmap;

    const int from = GetBitCount();
    if (bitCount == 16 && (from == 8 || from == 24)) {
        const BOOL key = m_keyEnabled;
        const LONG opacity = m_opacity;
        // BMPCopy draws nothing from 8 or 24 bits to 16 while a key or translucency is set, so
        // both are switched off for the conversion and put back after it.
        m_keyEnabled = FALSE;
        m_opacity = 128;
        BMPCopy(&converted, newBits, 0, 0, 0, 0, GetWidth(), GetHeight());
        m_keyEnabled = key;
        m_opacity = opacity;
    } else {
        // GDI semantics (also to 16 bits from 1, 4 and 32 bits, which the
        // blitter has no path for: colour only, the alpha ignored).
        HDC src = CreateCompatibleDC(::GetDC(nullptr));
        HDC dst = CreateCompatibleDC(::GetDC(nullptr));
        SelectObject(src, m_bitmap);
        SelectObject(dst, created);
        BitBlt(dst, 0, 0, GetWidth(), GetHeight(), src, 0, 0, SRCCOPY);
        DeleteDC(src);
        DeleteDC(dst);
    }

    if (m_sharedFrom) {
        // The old section belongs to the picture we showed: keep it alive
        // and own the converted one.
        m_sharedFrom = nullptr;
    } else {
        DeleteObject(m_bitmap);
    }
    m_bitmap = created;
    m_bits = newBits;
    // The header is replaced only now because the copy above still needed the old depth and stride
    // to read the source.
    std::memcpy(&m_info, &converted, sizeof m_info);
    if (m_dc) SelectObject(m_dc, m_bitmap);
    // The colour copy supplies no usable alpha, so widened pixels are made opaque; otherwise they
    // could vanish once per-pixel alpha is on.
    if (bitCount == 32) SetAlphaRect(255, 0, 0, GetWidth(), GetHeight());
    return m_bitmap;
}

// Row 0 is the last one in memory: at height 480 it lies 479 strides in. There is no range check,
// so callers clip y first.
BYTE* SvDIB::Row(int y) const {
    return static_cast<BYTE*>(m_bits) + static_cast<std::ptrdiff_t>(GetHeight() - 1 - y) * GetStride();
}

// An 8-bit pixel comes back as its palette colour, whereas SetPixel takes an index there, so
// reading and writing back does not round-trip. At 32 bits the alpha is included in bits 24-31.
COLORREF SvDIB::GetPixel(int x, int y) const {
    if (!m_bits || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return kOutside;
    const BYTE* row = Row(y);
    switch (GetBitCount()) {
    case 8: {
        const RGBQUAD& q = m_info.bmiColors[row[x]];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    case 16: {
        // Not read by the game (16-bit pictures are widened at load); the
        // 5-5-5 colour expanded as everywhere else.
        unsigned p = row[2 * x] | (row[2 * x + 1] << 8);
        // Five bits shifted up by 3 reach at most 31 * 8 = 248, so 16-bit white reads as 248, 248,
        // 248.
        return RGB(((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3);
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32:
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]) | (static_cast<COLORREF>(row[4 * x + 3]) << 24);
    default: return kOutside;
    }
}

// Returns 0 when written and 1 when not, which includes 16-bit pictures.
int SvDIB::SetPixel(int x, int y, COLORREF colour) {
    if (!m_bits || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 1;
    BYTE* row = Row(y);
    switch (GetBitCount()) {
    case 8: row[x] = static_cast<BYTE>(colour & 0xFF); return 0;
    case 24:
        row[3 * x] = GetBValue(colour);
        row[3 * x + 1] = GetGValue(colour);
        row[3 * x + 2] = GetRValue(colour);
        return 0;
    case 32:
        row[4 * x] = GetBValue(colour);
        row[4 * x + 1] = GetGValue(colour);
        row[4 * x + 2] = GetRValue(colour);
        row[4 * x + 3] = static_cast<BYTE>(colour >> 24);
        return 0;
    default: return 1;
    }
}

void SvDIB::FillRect(COLORREF colour, int left, int top, int right, int bottom) {
    if (!m_bits) return;
    const int w = GetWidth(), h = GetHeight();
    if (left > w || top > h || right <= left || bottom <= top) return;
    // Every edge is clamped and the rectangle tested again, so one wholly
    // left of or above the picture fills nothing.
    if (!ClampRect(w, h, left, top, right, bottom)) return;
    const int bitCount = GetBitCount();
    if (bitCount <= 8) {
        // Below 8 bits the span widens to whole bytes: at 4 bits, pixels 3 to 5 (left 3, right 6)
        // give bytes 1 and 2, which hold pixels 2 to 5. The colour's low byte is stored as it is,
        // so it holds a pattern for several pixels.
        const int first = left * bitCount / 8, last = (right * bitCount + 7) / 8;
        for (int y = top; y < bottom; ++y) std::memset(Row(y) + first, colour & 0xFF, static_cast<size_t>(last - first));
        return;
    }
    if (bitCount == 32) {
        // COLORREF has red lowest, the pixel blue lowest: 0x80112233 becomes 0x80332211, stored as
        // 11 22 33 80. Written directly because a GDI brush carries no alpha.
        const DWORD pixel = (colour & 0xFF000000) | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        for (int y = top; y < bottom; ++y) {
            BYTE* p = Row(y) + 4 * left;
            for (int x = left; x < right; ++x, p += 4) std::memcpy(p, &pixel, 4);
        }
        return;
    }
    HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
    RECT r{left, top, right, bottom};
    if (m_dc) {
        ::FillRect(m_dc, &r, brush);
    } else {
        // A temporary DC like the main window's: on this platform the
        // screen's (taking the window's own would open its presentation).
        HDC temp = CreateCompatibleDC(::GetDC(nullptr));
        SelectObject(temp, m_bitmap);
        ::FillRect(temp, &r, brush);
        DeleteDC(temp);
    }
    DeleteObject(brush);
}

// At other depths this is a plain FillRect, so on an 8-bit picture the low byte of rgb is taken as
// an index.
void SvDIB::FillRgbKeepAlpha(COLORREF rgb, int left, int top, int right, int bottom) {
    if (GetBitCount() != 32) {
        FillRect(rgb, left, top, right, bottom);
        return;
    }
    if (!m_bits) return;
    const int w = GetWidth(), h = GetHeight();
    if (right < 0 || left > w || bottom < 0 || top > h) return;
    if (!ClampRect(w, h, left, top, right, bottom)) return;
    for (int y = top; y < bottom; ++y) {
        BYTE* p = Row(y) + 4 * left;
        for (int x = left; x < right; ++x, p += 4) {
            p[0] = GetBValue(rgb);
            p[1] = GetGValue(rgb);
            p[2] = GetRValue(rgb);
        }
    }
}

// An index out of range gives 0, which cannot be told from black.
COLORREF SvDIB::GetPaletteColor(int index) const {
    if (index < 0 || index > 255) return 0;
    const RGBQUAD& q = m_info.bmiColors[index];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Recolours every pixel using the index without touching the pixels. A shared picture changes its
// own table alone, and BMPCopy reads that one, so the same section can be drawn in different
// colours.
COLORREF SvDIB::SetPaletteColor(int index, COLORREF rgb) {
    if (index < 0 || index > 255) return 0;
    COLORREF old = GetPaletteColor(index);
    RGBQUAD& q = m_info.bmiColors[index];
    q.rgbRed = GetRValue(rgb);
    q.rgbGreen = GetGValue(rgb);
    q.rgbBlue = GetBValue(rgb);
    SyncColorTable();
    return old;
}

// With duplicate colours the lowest index wins. All 256 entries are searched whatever the depth,
// including those a shallower picture cannot index.
int SvDIB::FindPaletteColor(COLORREF rgb) const {
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& q = m_info.bmiColors[i];
        if (q.rgbRed == GetRValue(rgb) && q.rgbGreen == GetGValue(rgb) && q.rgbBlue == GetBValue(rgb)) return i;
    }
    return -1;
}

// Pixels and table entries trade places together, so an 8-bit picture looks the same afterwards.
// The colour key is not adjusted: a key equal to i or j now selects the other colour.
void SvDIB::SwapPaletteIndex(int i, int j) {
    if (i == j || i < 0 || i > 255 || j < 0 || j > 255) return;
    if (m_bits) {
        BYTE* p = static_cast<BYTE*>(m_bits);
        const size_t n = static_cast<size_t>(GetStride()) * static_cast<size_t>(std::max(GetHeight(), 0));
        const BYTE a = static_cast<BYTE>(i), b = static_cast<BYTE>(j);
        // Both replacements must happen in one pass; turning every i into j first would leave them
        // indistinguishable from the original j pixels.
        for (size_t k = 0; k < n; ++k) {
            if (p[k] == a) p[k] = b;
            else if (p[k] == b) p[k] = a;
        }
    }
    std::swap(m_info.bmiColors[i], m_info.bmiColors[j]);
    SyncColorTable();
}

// A borrowed section is skipped because its table belongs to the picture that owns it.
void SvDIB::SyncColorTable() {
    // The section's own table follows ours, so GDI drawing into the picture
    // (text) finds the colours BMPCopy reads.
    if (m_bitmap && !m_sharedFrom) platform::SetBitmapColorTable(m_bitmap, 0, 256, m_info.bmiColors);
}

void SvDIB::DrawToWindow(int x, int y) {
    HWND window = platform::MainWindow();
    HDC hdc = ::GetDC(window);
    DrawToDC(hdc, x, y, 0, 0, GetWidth(), GetHeight());
    ::ReleaseDC(window, hdc);
}

// For 8-bit pictures the low byte is the key index, for deeper ones the key is a COLORREF. It has
// no effect on copies until EnableColorKey; the old value is returned so callers can restore it.
DWORD SvDIB::SetColorKey(DWORD key) {
    DWORD old = m_colorKey;
    m_colorKey = key;
    return old;
}

BOOL SvDIB::EnableColorKey(BOOL on) {
    BOOL old = m_keyEnabled;
    m_keyEnabled = on;
    return old;
}

// Stored unclamped; BMPCopy limits it to 0-128 when it blends. Values of 127 and above count as
// opaque, so 200 draws solid, while 64 mixes source and target half and half.
LONG SvDIB::SetOpacity(LONG opacity) {
    LONG old = m_opacity;
    m_opacity = opacity;
    return old;
}
