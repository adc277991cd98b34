// Steps through a pattern of cell numbers over a cell group, for an
// animated sprite. A pattern row holds 32 frame entries: a cell number, 255
// (back to frame 0) or 254 (stay on the previous frame).
#pragma once

#include "SvCellGroup.h"

class SvCellAnimation {
public:
    static constexpr int kFramesPerRow = 32;
    static constexpr unsigned char kRestart = 255;
    static constexpr unsigned char kHold = 254;

    SvCellAnimation() = default;

    // The pattern table (rows of 32 bytes; not owned), its row count and
    // the cell group to draw from (not owned).
    void SetPattern(const unsigned char* table, int rows);
    void SetCellGroup(SvCellGroup* cells) { m_cells = cells; }
    // Selects a row and starts it at frame 0.
    void SetRow(int row);
    int GetRow() const { return m_row; }
    void SetFrame(int frame) { m_frame = frame; }
    int GetFrame() const { return m_frame; }

    // n times: the next frame; 255 goes back to frame 0, 254 stays on the
    // previous frame. A row without 255 stops at its last frame.
    bool Advance(int n);
    // The entry at the current row and frame; 255 (draws nothing) without a
    // pattern or for a row outside it.
    int Current() const;
    void Draw(SvDIB* dest, int x, int y);

private:
    const unsigned char* m_table = nullptr;
    int m_row = 0;
    int m_frame = 0;
    SvCellGroup* m_cells = nullptr;
    int m_rows = 0;
};
