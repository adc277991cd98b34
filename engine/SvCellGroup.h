// A sprite sheet: up to 5 pictures and 84 numbered cells, each a rectangle
// of one picture with a drawing offset, filled from the "Cell" area of a
// definition file and drawn by number.
#pragma once

#include <string>

#include "SvDIB.h"

class SvTextReader;

struct SvCell {
    SvDIB* picture = nullptr;  // null: empty cell; points into the group's pictures
    LONG left = 0;             // rectangle in the picture, right and bottom exclusive
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    short xOffset = 0;         // added to the drawing position
    short yOffset = 0;
};

class SvCellGroup {
public:
    static constexpr int kCellCount = 84;
    static constexpr int kPictureCount = 5;

    SvCellGroup();
    virtual ~SvCellGroup();
    SvCellGroup(const SvCellGroup&) = delete;
    SvCellGroup& operator=(const SvCellGroup&) = delete;

    // Deletes picture n if there is one and takes the new one (owned).
    // False, taking nothing, for n outside 0-4.
    bool SetBitmap(int n, SvDIB* picture);
    // Loads a picture (CP932 path) as picture n; false when it does not
    // load (picture n then stays as it was).
    bool LoadBitmap(int n, const char* path);
    // Reads the "Cell" area of the definition file (relative to the program
    // folder); false after an error was shown in the "cell Data" box.
    bool Load(const char* fileName);
    // The cell entry; a number outside 0-83 is an empty cell.
    const SvCell& GetCell(int cellNo) const;
    // Draws the cell into dest at (x + x offset, y + y offset) with its
    // picture's key, opacity and alpha; an empty cell draws nothing.
    void Draw(SvDIB* dest, int cellNo, int x, int y);
    SvDIB* GetBitmap(int n) const { return n >= 0 && n < kPictureCount ? m_pictures[n] : nullptr; }

private:
    void ReadLine(SvTextReader& line, const std::string& folder, long long& defSprite);

    SvCell m_cells[kCellCount];
    SvDIB* m_pictures[kPictureCount] = {};
};
