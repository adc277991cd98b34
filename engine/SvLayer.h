// A drawable with a rectangle, a text cursor, a surface and a text
// renderer: prints text into the surface at the cursor, breaks lines and
// clears. The renderer and the surface are not owned; a layer without
// either prints and clears nothing (Clear only moves the cursor, NewLine
// reports the layer full).
#pragma once

#include "SvDIB.h"
#include "SvTextFont.h"

class SvLayer {
public:
    // A byte limit of PrintDirect that means the whole text.
    static constexpr int kWholeText = 0x40000000;

    SvLayer();

    // right = left + width, bottom = top + height.
    virtual void Resize(int width, int height);
    virtual void GetSize(int& width, int& height);
    // Moves the rectangle's left-top corner to (x, y); the cursor moves by
    // the same distance.
    virtual void MoveTo(int x, int y);
    // The rectangle's left-top corner.
    virtual void GetPosition(int& x, int& y);
    // Resize, then MoveTo.
    virtual void SetRect(int left, int top, int right, int bottom);
    virtual RECT* GetRect();
    virtual void SetSurface(SvDIB* bitmap);
    // The renderer's DrawText at the cursor within the rectangle; the
    // cursor ends behind the text and length tells what is left. Returns
    // the renderer's count.
    virtual int PrintText(const char* text, int& length, int verticalAlign, bool resume);
    // Clears the whole surface (the renderer's ClearBack); the cursor goes
    // to the rectangle's left-top corner.
    virtual void Clear();
    // True (cursor kept) when a next line would not fit above the bottom.
    virtual bool NewLine();
    // The cursor back to the rectangle's left; y stays.
    virtual void CarriageReturn();
    // Adds the renderer's left margin to x; false.
    virtual bool Indent(int& x, int y);
    virtual ~SvLayer();

    SvLayer(const SvLayer&) = delete;
    SvLayer& operator=(const SvLayer&) = delete;

    void SetTextRenderer(SvTextFont* renderer) { m_renderer = renderer; }
    SvTextFont* GetTextRenderer() const { return m_renderer; }
    SvDIB* GetSurface() const { return m_surface; }
    int GetCursorX() const { return m_cursorX; }
    int GetCursorY() const { return m_cursorY; }

    // The cursor := the rectangle's left-top corner + (x, y).
    void Locate(int x, int y);
    // The cursor minus the rectangle's left-top corner.
    void GetCursorOffset(int& dx, int& dy) const;
    // Draws the text, up to byteLimit bytes (kWholeText: all of it), from
    // the cursor on within the rectangle, anew every call: with a buffered
    // renderer its DrawTextDirect, which skips what lies outside the
    // surface. Returns the renderer's count.
    int PrintDirect(const char* text, int verticalAlign, int byteLimit);

protected:
    bool CanPrint() const { return m_renderer && m_surface; }
    // The rectangle's bottom, 0x7FFFFFFF meaning the surface's.
    long long Bottom() const;

    SvTextFont* m_renderer = nullptr;
    RECT* m_rect;
    int m_cursorX = 0;
    int m_cursorY = 0;
    RECT m_ownRect{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    SvDIB* m_surface = nullptr;
};
