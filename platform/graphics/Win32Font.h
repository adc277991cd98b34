// The logical font description of GDI text, with the Win32 field names and
// constant values, so that font settings written for Windows mean the same
// here. Fonts are made from it by CreateFontIndirectA (GdiText.h).
#pragma once

#include "platform/Win32.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight = 0;       // < 0: em height, > 0: cell height, 0: default size
    LONG lfWidth = 0;        // != 0: advance of a half-width character
    LONG lfEscapement = 0;   // baseline angle, tenths of a degree, counter-clockwise
    LONG lfOrientation = 0;  // ignored, as in GDI's compatible graphics mode
    LONG lfWeight = 0;       // 0 and 400 normal, 600 and more bold
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};  // CP932, NUL-terminated
};
using LOGFONT = LOGFONTA;

// Weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;

// Precisions.
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;

// Output qualities.
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;

// Pitch (low 2 bits) and family (high 4 bits).
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// What GetTextMetrics reports (the fields the game's code reads).
struct TEXTMETRICA {
    LONG tmHeight = 0;    // cell height = ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;  // advance of a half-width character
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
};

// Font handles are opaque tokens made by CreateFontIndirectA.
struct HFONT__;
using HFONT = HFONT__*;
