// The engine's one picture type: a device-independent bitmap section with
// its header and full 256-entry colour table, a colour key, a constant
// opacity (0-128, 128 opaque) and optional per-pixel alpha. Every loaded
// picture, layer surface, text buffer and the back surface is one; pictures
// draw into each other through BMPCopy and into windows through DrawToDC.
//
// Pixels: rows bottom-up with a DWORD-aligned stride, coordinates from the
// top-left corner; 8-bit pixels index the colour table, 16-bit pixels are
// 5-5-5, 24-bit pixels blue, green, red, 32-bit pixels blue, green, red,
// alpha. Colours are COLORREF values; where 32-bit pixels are written, bits
// 24-31 are the alpha. Rectangles are (left, top, right, bottom) with right
// and bottom exclusive.
//
// The memory DC (GetDC) is a platform device context with the bitmap
// selected: the text layer draws into it (platform::GetDCPixelTarget).
#pragma once

#include "platform/graphics/Gdi.h"

class SvDIB {
public:
    SvDIB();
    virtual ~SvDIB();
    SvDIB(const SvDIB&) = delete;
    SvDIB& operator=(const SvDIB&) = delete;

    // Virtual operations, in slot order.
    virtual void Free();
    virtual void ClearRect(int left, int top, int right, int bottom);
    virtual void DrawToDC(HDC hdc, int x, int y, int srcX, int srcY, int width, int height);
    virtual int DrawTo(SvDIB* dest, const RECT* srcRect, int x, int y);
    virtual int DrawTo(SvDIB* dest, int x, int y, int left, int top, int right, int bottom);
    virtual int DrawToBits(const BITMAPINFO* destInfo, void* destBits, const RECT* srcRect, int x, int y);
    // Copies the source rectangle of this picture into DIB memory at (x, y)
    // (SvDIBCopy.cpp). 0 when the copy ran, 1 when nothing was drawn.
    virtual int BMPCopy(const BITMAPINFO* destInfo, void* destBits, int x, int y, int left, int top, int right,
                        int bottom);
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual HBITMAP ShareFrom(SvDIB* src);

    bool Init();
    HBITMAP Create(int width, int height, int bitCount);
    void SetHeader(int width, int height, int bitCount);
    HBITMAP CreateSection(const BITMAPINFOHEADER* header);
    // Loads a picture by its CP932 name (SvImageLoader); null on failure.
    HBITMAP Load(const char* name);

    HDC GetDC(bool transparentBackground);
    HDC GetMemoryDC() const { return m_dc; }
    bool FreeDC();
    void Release(bool freeDC);

    void EnableAlpha(bool on);
    bool AlphaFromMask(SvDIB* mask);
    void SetAlphaForColor(COLORREF rgb, BYTE alpha);
    void SetAlphaRect(BYTE alpha, int left, int top, int right, int bottom);
    HBITMAP ConvertDepth(int bitCount);

    COLORREF GetPixel(int x, int y) const;
    int SetPixel(int x, int y, COLORREF colour);
    void FillRect(COLORREF colour, int left, int top, int right, int bottom);
    void FillRgbKeepAlpha(COLORREF rgb, int left, int top, int right, int bottom);

    COLORREF GetPaletteColor(int index) const;
    COLORREF SetPaletteColor(int index, COLORREF rgb);
    int FindPaletteColor(COLORREF rgb) const;
    void SwapPaletteIndex(int i, int j);

    void DrawToWindow(int x, int y);
    // Writes the picture as a BMP file (CP932 name): 8- and 24-bit pictures
    // as they are, others as a 24-bit copy; with32 also writes a 32-bit
    // picture itself under the name followed by "32".
    void SaveBMP(const char* fileName, bool with32);

    DWORD SetColorKey(DWORD key);
    DWORD GetColorKey() const { return m_colorKey; }
    BOOL EnableColorKey(BOOL on);
    BOOL IsColorKeyEnabled() const { return m_keyEnabled; }
    LONG SetOpacity(LONG opacity);
    LONG GetOpacity() const { return m_opacity; }
    bool HasAlpha() const { return m_alpha; }
    HBITMAP GetBitmapHandle() const { return m_bitmap; }
    void* GetBits() const { return m_bits; }
    const BITMAPINFO* GetBitmapInfo() const { return &m_info; }
    int GetBitCount() const { return m_info.bmiHeader.biBitCount; }
    int GetStride() const { return platform::DibStride(GetWidth(), GetBitCount()); }

    // The two once-per-run notices of BMPCopy (unsupported pairs) are armed
    // at program start; tests arm them again.
    static void ResetCopyNotices();

private:
    // BMPCopy after clipping: the copy of width R - L and height B - T.
    int CopyClipped(const BITMAPINFO* destInfo, void* destBits, long long X, long long Y, long long L, long long T,
                    long long R, long long B);
    void WriteBMP(const char* fileName);
    void SyncColorTable();
    BYTE* Row(int y) const;

    // Fields, in the order of the picture's layout.
    BITMAPINFO m_info;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    void* m_bits = nullptr;
    DWORD m_colorKey = 0;
    BOOL m_keyEnabled = FALSE;
    LONG m_opacity = 128;
    UINT m_colorUsage = DIB_RGB_COLORS;
    BOOL m_direct = TRUE;
    SvDIB* m_sharedFrom = nullptr;
    bool m_alpha = false;
};
