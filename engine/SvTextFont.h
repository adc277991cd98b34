// The text renderer base: writes Shift-JIS text into a picture with a
// colour, an optional drop shadow and a fake bold, and flows text through a
// rectangle with wrapping by character, line height, line and character
// spacing and margins.
#pragma once

#include "SvDIB.h"
#include "SvFont.h"

class SvTextFont {
public:
    SvTextFont();

    // Flows the text into the rectangle from (x, y). length, x and y are
    // updated so that a caller can continue where it stopped; returns the
    // sum of the OutChar results. A character that does not fit starts the
    // next line; a line feed ends the line; a NUL byte ends the text.
    // The vertical alignment (percent) and the continue flag serve the
    // buffered renderers, which lay out whole lines; this flow ignores them.
    virtual int DrawText(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y,
                         int verticalAlign = 0, bool resume = false);
    // Plain output of the bytes with the font and colour, without shadow or
    // bold. Returns length.
    virtual int TextOut(SvDIB* target, int x, int y, const char* text, int length);
    // Writes the next character if it fits into room; consumes it and moves
    // x on. room becomes -1 when it does not fit or at a line feed.
    virtual int OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length);
    // Called after every line break of DrawText; true ends DrawText.
    virtual bool OnNewLine(int& x, int& y);
    // Clears a rectangle of the target (its ClearRect).
    virtual void ClearBack(SvDIB* target, int left, int top, int right, int bottom);
    virtual ~SvTextFont();
    // Draws the bytes at (x, y) with shadow and bold into the target's DC.
    virtual void DrawString(SvDIB* target, HDC hdc, int x, int y, const char* text, int length);

    void SetFont(SvFont* font) { m_font = font; }
    SvFont* GetFont() const { return m_font; }
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    COLORREF GetBackColor() const { return m_backColor; }
    void SetCharWidth(int width) { m_charWidth = width; }
    // The set character width, else the font's width.
    int GetCharWidth() const;
    void SetLineHeight(int height) { m_lineHeight = height; }
    // The set line height, else the font's height.
    int GetLineHeight() const;
    void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
    int GetLineSpacing() const { return m_lineSpacing; }
    void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
    int GetCharSpacing() const { return m_charSpacing; }
    void SetShadowMode(int mode) { m_shadowMode = mode; }
    int GetShadowMode() const { return m_shadowMode; }
    void SetShadowOffset(int offset) { m_shadowOffset = offset; }
    int GetShadowOffset() const { return m_shadowOffset; }
    void SetBold(bool bold) { m_bold = bold ? 1 : 0; }
    bool GetBold() const { return m_bold != 0; }
    void SetLeftMargin(int margin) { m_leftMargin = margin; }
    int GetLeftMargin() const { return m_leftMargin; }
    void SetRightMargin(int margin) { m_rightMargin = margin; }
    int GetRightMargin() const { return m_rightMargin; }
    int GetLastWidth() const { return m_lastWidth; }
    int GetLastHeight() const { return m_lastHeight; }

protected:
    // right - x - right margin, clamped to the int range.
    int RoomTo(int right, int x) const;

    COLORREF m_color = 0x7F7F7F;
    COLORREF m_backColor = 0;   // the shadow colour
    int m_charWidth = 0;        // 0: each character's measured width
    int m_lineHeight = 0;       // 0: the font's height
    int m_lineSpacing = 2;
    int m_charSpacing = 0;      // after each byte of a character
    int m_shadowMode = 1;       // 1 (d, d), 2 (d, d / 2), else none
    int m_shadowOffset = 1;
    BYTE m_bold = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    SvFont* m_font = nullptr;   // not owned
};
