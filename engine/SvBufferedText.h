// The buffered text renderer: lays text out a line at a time into the line
// buffer's bitmap and copies the laid-out characters to the target, each
// aligned vertically inside its line. GDI characters are drawn anti-aliased
// by supersampling (quality 0: one sample a pixel, 1: 2 x 2, 2: 4 x 4, any
// other value the plain GDI output); glyph cells of the game font stand
// beside them in the same line. Every character copied by DrawText leaves
// a box that the typewriter components reveal one by one, and a line that
// did not fit stays prepared for the next call with continue set.
#pragma once

#include <vector>

#include "SvGameFont.h"
#include "SvTextLineOutBuffer.h"

class SvBufferedText : public SvGameFont {
public:
    // A character copied by the last DrawText: its x on the target, the
    // line's y, its width and the line's height.
    struct CharBox {
        int x, y, width, height;
        bool operator==(const CharBox&) const = default;
    };

    SvBufferedText();

    // Flows the text into the rectangle from (x, y), a line at a time,
    // each character placed at verticalAlign percent (0 top, 100 bottom)
    // of the free space below it in its line. With resume set, the line
    // prepared by the previous call is drawn first instead of laying out a
    // new one. length, x and y are updated as in SvTextFont::DrawText; the
    // text pointer is not advanced. Returns the glyph-cell bytes of the
    // first line. A right or bottom of 0x7FFFFFFF means the target's edge.
    int DrawText(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y,
                 int verticalAlign = 0, bool resume = false) override;
    // In draw modes 0 and 2: fills the rectangle with the target's colour
    // key (at 32 bits with alpha 0).
    void ClearBack(SvDIB* target, int left, int top, int right, int bottom) override;
    ~SvBufferedText() override;
    // The clip test (while clipping), then DrawAA1/2/4 by the quality, or
    // the plain GDI output of SvTextFont.
    void DrawString(SvDIB* target, HDC hdc, int x, int y, const char* text, int length) override;
    // One character at (x, y) of the target, at 1, 2 and 4 samples a side.
    virtual void DrawAA1(SvDIB* target, HDC hdc, int x, int y, const char* text, int length);
    virtual void DrawAA2(SvDIB* target, int x, int y, const char* text, int length);
    virtual void DrawAA4(SvDIB* target, int x, int y, const char* text, int length);

    // The flow of DrawText without continuation and without boxes, for
    // text that is drawn anew every frame: characters wholly outside the
    // target are not drawn, and it stops once y reaches the target's
    // height.
    int DrawTextDirect(SvDIB* target, const char* text, const RECT* rect, int& x, int& y, int verticalAlign,
                       int length);

    void SetQuality(int quality) { m_quality = quality; }
    int GetQuality() const { return m_quality; }
    void SetDrawMode(int mode) { m_drawMode = mode; }
    int GetDrawMode() const { return m_drawMode; }
    const std::vector<CharBox>& GetCharBoxes() const { return m_charBoxes; }
    int GetCharBoxCount() const { return static_cast<int>(m_charBoxes.size()); }
    SvTextLineOutBuffer& GetLineBuffer() { return m_lineBuffer; }

private:
    int Flow(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y, int verticalAlign,
             bool resume, bool direct);
    int LayOutLine(SvDIB* target, const char*& text, int& length, int room, int lineWidth);
    void DrawLine(SvDIB* target, int& x, int y, int verticalAlign, bool boxes);
    bool ClippedAway(int x, int y, int length) const;
    void DrawSupersampled(SvDIB* target, int scale, int x, int y, const char* text, int length);
    bool PrepareWorkFont(int scale);

    SvDIB m_work;                      // supersampling bitmap, only grows
    SvTextLineOutBuffer m_lineBuffer;
    int m_drawMode = 0;                // 2 while DrawText or DrawTextDirect runs
    int m_quality = 1;
    int m_lastResult = 0;              // of the latest LineTextOut
    int m_clip = 0;
    int m_originX = 0, m_originY = 0;  // target position of the line being laid out
    int m_clipRight = 0, m_clipBottom = 0;
    std::vector<CharBox> m_charBoxes;
    bool m_prepared = false;           // the line buffer holds a line not yet drawn
    SvFont m_workFont;                 // the renderer's font at the sampling scale
    bool m_workFontMade = false;
};
