// The drawing layer: device-independent bitmap sections in memory and the
// device-context objects the game draws through, with the few GDI
// operations the engine uses (block copies with depth conversion, solid
// fills, DIB-to-device copies).
//
// Bitmaps. A section created by CreateDIBSection owns DWORD-aligned pixel
// memory (zeroed) and a copy of the 256-entry colour table it was created
// with; rows are stored bottom-up, or top-down for a negative height as in
// GDI. Creation fails for width or height <= 0,
// a bit count outside {1, 4, 8, 16, 24, 32}, a side above 16384 or more
// than 256 MiB of pixels. CreateCompatibleBitmap gives a 32-bit section:
// the "device-dependent" form of this platform.
//
// Device contexts. A DC draws into the bitmap selected into it, or into the
// pixel memory it was made over (CreateTargetDC, e.g. a presentation
// buffer). Besides the selection it holds the state the text layer reads
// and writes:
//   text colour        COLORREF, black by default   (SetTextColor)
//   background colour  COLORREF, white by default   (SetBkColor)
//   background mode    OPAQUE by default            (SetBkMode)
//   selected font      an opaque pointer, null by default; the text layer
//                      stores its own font object here
//                      (platform::SetSelectedFont / GetSelectedFont)
// and platform::GetDCPixelTarget gives the pixel memory it draws into as a
// platform::PixelTarget, so the text layer renders without knowing about
// bitmaps.
//
// Conversions between depths (BitBlt, SetDIBitsToDevice) work as GDI does:
// a colour is read from the source (palette entry, 5-5-5 expanded by a left
// shift of 3, or the blue/green/red bytes); written to 16 bits it becomes
// 5-5-5 by a right shift of 3, to 24 or 32 bits its bytes (alpha 0), to a
// palette depth the nearest entry of the destination's table by squared
// RGB distance, the first index on ties. Between palette depths whose
// tables agree (the source's entries are the first entries of the
// destination's) the indices are copied.
#pragma once

#include "platform/graphics/PixelTarget.h"
#include "platform/graphics/Win32Gdi.h"

// --- Bitmaps ---------------------------------------------------------------

// `hdc` is not used (kept for the Win32 shape). `bits` receives the pixel
// memory. The colour table is taken from `info` for depths up to 8 bits.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void* section = nullptr,
                         DWORD offset = 0);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Deletes a bitmap (also one that is still selected: the DC loses it).
BOOL DeleteObject(HBITMAP bitmap);
// Fills `out` with the bitmap's size, depth and memory. Returns the bytes
// written (0 for a null bitmap or a short buffer).
int GetObject(HBITMAP bitmap, int size, BITMAP* out);

// --- Device contexts --------------------------------------------------------

// A screen-compatible memory DC with no bitmap selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Selects a bitmap (null: none) and returns the one selected before. A
// bitmap is selected into at most one DC; selecting it elsewhere moves it.
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);

COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
// 96 pixels per inch; the depth of the selected bitmap (32 for the screen).
int GetDeviceCaps(HDC hdc, int index);

// The DC of a window. GetDC(nullptr) is the screen DC (it has no pixels;
// it serves as the model of compatible DCs). For a window the provider that
// the window layer installs answers; without one there is no DC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// --- Drawing ------------------------------------------------------------------

// Copies a block between DCs with depth conversion. Only SRCCOPY.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HBRUSH brush);
// Fills the rectangle (clipped to the DC's pixels) with the brush colour.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// Pens. A solid pen of width 0 or 1 draws one-pixel lines that leave out
// their end point, as GDI does; a wider pen draws every pixel within half
// its width of the segment, so that both ends are round. A DC without a
// selected pen draws with a black one-pixel pen. Lines start at the DC's
// current position (MoveToEx) and LineTo moves it to the end point.
HPEN CreatePen(int style, int width, COLORREF colour);
BOOL DeleteObject(HPEN pen);
// Selects a pen (null: the default black pen) and returns the one selected
// before (null for the default).
HPEN SelectObject(HDC hdc, HPEN pen);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);

// Copies DIB memory described by `info` into the DC at (x, y). srcX/srcY
// count from the DIB's lower-left corner, as in Win32; `startScan` and
// `lines` give the stored rows `bits` holds. Returns the rows copied.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// The same, scaled by nearest pixel when the two sizes differ.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

namespace platform {

// Largest side and pixel memory a bitmap may have.
constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxBitmapBytes = 256LL * 1024 * 1024;

// DWORD-aligned stride of a row, 0 for an unsupported depth.
int DibStride(int width, int bitCount);
// The 40-byte uncompressed header of a picture, with its image size.
BITMAPINFOHEADER MakeDibHeader(int width, int height, int bitCount);

// Replaces entries of a section's own colour table (SetDIBColorTable).
void SetBitmapColorTable(HBITMAP bitmap, int start, int count, const RGBQUAD* colours);
// The bitmap's pixels as a target; false for a null bitmap.
bool GetBitmapPixelTarget(HBITMAP bitmap, PixelTarget& out);

// A DC that draws into the given memory (kept by the caller; the view is
// copied). Delete it with DeleteDC.
HDC CreateTargetDC(const PixelTarget& target);
// What the DC draws into: the selected bitmap or its target memory; false
// when it has neither.
bool GetDCPixelTarget(HDC hdc, PixelTarget& out);

// The selected-font slot of a DC (see above). Returns the previous value.
void* SetSelectedFont(HDC hdc, void* font);
void* GetSelectedFont(HDC hdc);

// Installs the window-DC provider (GetDC/ReleaseDC for non-null windows).
using WindowDCGetter = HDC (*)(HWND);
using WindowDCReleaser = int (*)(HWND, HDC);
void SetWindowDCProvider(WindowDCGetter get, WindowDCReleaser release);

// The main window (kept by the window layer, Window.h): the owner of the
// game's message boxes, null until it exists. SetMainWindow makes another
// window stand in for it (nullptr: the window layer's own again).
HWND MainWindow();
void SetMainWindow(HWND hwnd);

}  // namespace platform
