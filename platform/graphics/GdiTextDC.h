// GDI text through device contexts: a font selected into a DC, TextOutA
// and the extent measuring, drawn by the text rasterizer (TextRasterizer.h)
// into what the DC draws into, with the DC's text colour, background mode
// and background colour.
#pragma once

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"

// Selects a font into the DC and returns the font selected before (null
// when none was, or for a null DC).
HFONT SelectObject(HDC hdc, HFONT font);
// Draws the CP932 bytes with the cell's top-left corner at (x, y). False
// without a DC, pixels or font.
BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length);
// The extent of the bytes, and how many whole characters' bytes fit into
// maxExtent (a negative maxExtent fits nothing); see platform::MeasureText.
BOOL GetTextExtentExPointA(HDC hdc, const char* text, int length, int maxExtent, int* fit, int* dx, SIZE* size);
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
