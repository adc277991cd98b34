/*
 * Moves a frame index along one row of the pattern table and draws the cell numbered there.
 * SetPattern and SetRow both go back to frame 0.
 */
#include "SvCellAnimation.h"

void SvCellAnimation::SetPattern(const unsigned char* table, int rows) {
    m_table = table;
    m_rows = table && rows > 0 ? rows : 0;
    m_frame = 0;
}

void SvCellAnimation::SetRow(int row) {
    m_row = row;
    m_frame = 0;
}

bool SvCellAnimation::Advance(int n) {
    for (int i = 0; i < n; ++i) {
        // In a row 5, 6, 254 the second step lands on 254 and returns to 6, so later steps keep
        // showing 6.
        if (m_frame < kFramesPerRow - 1) ++m_frame;
        const int entry = Current();
        if (entry == kRestart)
            m_frame = 0;
        else if (entry == kHold && m_frame > 0)
            --m_frame;
    }
    return true;
}

int SvCellAnimation::Current() const {
    if (!m_table || m_row < 0 || m_row >= m_rows || m_frame < 0 || m_frame >= kFramesPerRow) return kRestart;
    return m_table[m_row * kFramesPerRow + m_frame];
}

void SvCellAnimation::Draw(SvDIB* dest, int x, int y) {
    if (m_cells) m_cells->Draw(dest, Current(), x, y);
}
