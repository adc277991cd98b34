/*
 * Builds a sheet of cells from the text of a definition file and draws them by number. Load finds
 * the section and passes its lines to ReadLine, which fills m_pictures and m_cells; Draw looks a
 * cell up and copies its rectangle. The group owns the pictures and the cells only borrow them, so
 * a picture must be loaded before a cell, mask or colour line can refer to it. Malformed lines end
 * in Fail, which throws an SvDefinitionError.
 */
#include "SvCellGroup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GetProgramDirectory.h"
#include "SvDefinitionLines.h"
#include "SvLoadedFile.h"
#include "SvTextReader.h"

namespace {

const SvCell kEmptyCell{};

[[noreturn]] void Fail(const std::string& message) { throw SvDefinitionError{message}; }

std::string Format(const char* format, const std::string& a, const std::string& b = std::string()) {
    std::string out;
    // The first snprintf only measures. The extra byte takes the terminating zero, which pop_back
    // removes again; a format with a single %s simply ignores b.
    out.resize(std::snprintf(nullptr, 0, format, a.c_str(), b.c_str()) + 1);
    std::snprintf(out.data(), out.size(), format, a.c_str(), b.c_str());
    out.pop_back();
    return out;
}

std::string FormatNumber(const char* format, long long n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(n));
    return buffer;
}

// A file name operand: quoted, or the rest of the line without the blanks
// in front of a cut-off comment.
std::string FileOperand(SvTextReader& line) {
    std::string file;
    line.ReadString(file);
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t')) file.pop_back();
    return file;
}

// One operand: an integer literal, then past the comma behind it.
long long Operand(SvTextReader& line) {
    // A missing operand reads as 0, which the commands rely on for their optional values. The
    // result is widened so that the products in #cell are worked out in 64 bits.
    int value = 0;
    line.ReadValueComma(value, 0);
    return value;
}

void CheckPictureNumber(long long n) {
    if (n < 0 || n >= SvCellGroup::kPictureCount) Fail("bmpNo over/under flow");
}

}  // namespace

SvCellGroup::SvCellGroup() = default;

SvCellGroup::~SvCellGroup() {
    // Each slot is deleted on its own, so one picture must not be placed in two slots.
    for (SvDIB*& p : m_pictures) {
        delete p;
        p = nullptr;
    }
}

bool SvCellGroup::SetBitmap(int n, SvDIB* picture) {
    if (n < 0 || n >= kPictureCount) return false;
    SvDIB* old = m_pictures[n];
    // Without this test, setting the same picture again would delete it below while the slot still
    // points at it. On a false return the caller keeps ownership.
    if (old == picture) return true;
    m_pictures[n] = picture;
    // Cells of the replaced picture show the new one rather than pointing
    // at a deleted picture.
    for (SvCell& c : m_cells)
        if (old && c.picture == old) c.picture = picture;
    delete old;
    return true;
}

bool SvCellGroup::LoadBitmap(int n, const char* path) {
    if (n < 0 || n >= kPictureCount) return false;
    // Loading into a new object first leaves the old picture untouched on failure. The range was
    // checked above, so SetBitmap cannot refuse the picture and leak it.
    SvDIB* picture = new SvDIB;
    if (!picture->Load(path)) {
        delete picture;
        return false;
    }
    return SetBitmap(n, picture);
}

const SvCell& SvCellGroup::GetCell(int cellNo) const {
    // The animation codes 254 and 255 end up here too, and so draw nothing.
    if (cellNo < 0 || cellNo >= kCellCount) return kEmptyCell;
    return m_cells[cellNo];
}

void SvCellGroup::Draw(SvDIB* dest, int cellNo, int x, int y) {
    const SvCell& c = GetCell(cellNo);
    if (!c.picture || !dest) return;
    RECT src{c.left, c.top, c.right, c.bottom};
    c.picture->DrawTo(dest, &src, x + c.xOffset, y + c.yOffset);
}

bool SvCellGroup::Load(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    SvDefinitionLines lines("Cell");
    return lines.Run([&](SvDefinitionLines& loop) {
        // Nothing is cleared beforehand: cells and pictures of an earlier Load stay until a line
        // replaces them. The file object has to outlive the reading of its section below.
        SvLoadedFile file(name.c_str());
        const std::string path = GetProgramDirectory() + name;
        const char* data = file.Lock();
        if (!data) Fail(Format("File Load Err.\n\n\"%s\"", path));
        SvTextReader reader(data, static_cast<int>(file.GetSize()));
        const char* body = nullptr;
        int length = 0;
        if (reader.FindSection("Cell", body, length) != 0) Fail(Format("セクション不明\n[%s]\n\n\"%s\"", "Cell", path));
        const std::string folder = GetProgramDirectory();
        long long defSprite = 0;
        loop.Read(body, length, [&](SvTextReader& line) { ReadLine(line, folder, defSprite); });
        // Applied after the lines have been read, so #defsprite may stand anywhere and the last
        // one counts. Without one, the colour key is switched off for every loaded picture.
        for (SvDIB* p : m_pictures)
            if (p) p->EnableColorKey(defSprite != 0 ? TRUE : FALSE);
    });
}

void SvCellGroup::ReadLine(SvTextReader& line, const std::string& folder, long long& defSprite) {
    if (line.Match("#bmp")) {
        const long long n = Operand(line);
        CheckPictureNumber(n);
        const std::string path = folder + FileOperand(line);
        if (!LoadBitmap(static_cast<int>(n), path.c_str())) Fail(Format("画像ロードエラー\n\n\"%s\"", path));
    } else if (line.Match("#mask")) {
        const long long n = Operand(line);
        CheckPictureNumber(n);
        if (!m_pictures[n]) Fail(FormatNumber("画像[%d]は未初期化", n));
        const std::string path = folder + FileOperand(line);
        SvDIB mask;
        if (!mask.Load(path.c_str())) Fail(Format("画像ロードエラー\n\n\"%s\"", path));
        m_pictures[n]->AlphaFromMask(&mask);
    } else if (line.Match("#cell")) {
        // Every call moves the reader on, so these must run in operand order. Separate declarators
        // guarantee that; arguments of a single function call would not.
        const long long c = Operand(line), p = Operand(line), x = Operand(line), y = Operand(line);
        const long long w = Operand(line);
        if (c < 0 || c >= kCellCount) Fail("cellNo over/under flow");
        CheckPictureNumber(p);
        // The height is required, but the two repeat counts after it may be left out: they then
        // read as 0 and are raised to 1.
        if (line.IsEnd()) Fail("param too few");
        const long long h = Operand(line);
        long long nx = Operand(line), ny = Operand(line);
        if (!m_pictures[p]) Fail(FormatNumber("BMP[ %d ] が無効", p));
        if (nx < 1) nx = 1;
        if (ny < 1) ny = 1;
        // Row by row; the first cell past 83 stops the line, so cells up to
        // 83 are filled. Positions are worked out in 64 bits and every
        // rectangle is kept within its picture: the drawing of a cell and
        // its width as a glyph can then never overflow.
        const long long pw = std::max(0, m_pictures[p]->GetWidth());
        const long long ph = std::max(0, m_pictures[p]->GetHeight());
        // With c 10, x and y 0, w and h 32, nx 3 and ny 2, cells 10 to 15 are filled; j 1 and i 1
        // give cell 14 with its corner at 32, 32.
        for (long long j = 0; j < ny; ++j)
            for (long long i = 0; i < nx; ++i) {
                const long long cell = c + j * nx + i;
                if (cell >= kCellCount) Fail("cellRect over area");
                SvCell& e = m_cells[cell];
                e.picture = m_pictures[p];
                const long long left = std::clamp(x + i * w, 0LL, pw);
                const long long top = std::clamp(y + j * h, 0LL, ph);
                e.left = static_cast<LONG>(left);
                e.top = static_cast<LONG>(top);
                // Using left as the lower bound keeps right from falling below it, so a negative
                // width gives an empty rectangle. In a picture 100 wide, a cell from 96 to 128
                // ends at 100.
                e.right = static_cast<LONG>(std::clamp(x + i * w + w, left, pw));
                e.bottom = static_cast<LONG>(std::clamp(y + j * h + h, top, ph));
            }
    } else if (line.Match("#offset")) {
        const long long first = Operand(line), last = Operand(line);
        if (line.IsEnd()) Fail("param too few");
        const long long xo = Operand(line), yo = Operand(line);
        // The last cell is included, and a first above last changes nothing. Checking inside the
        // loop also bounds it: for 80 to 90, cells 80 to 83 get the offset before 84 fails.
        for (long long cell = first; cell <= last; ++cell) {
            if (cell < 0 || cell >= kCellCount) Fail("cellRect over area");
            m_cells[cell].xOffset = static_cast<short>(xo);
            m_cells[cell].yOffset = static_cast<short>(yo);
        }
    } else if (line.Match("#defsprite")) {
        defSprite = Operand(line);
    } else if (line.Match("#thru")) {
        const long long n = Operand(line);
        CheckPictureNumber(n);
        if (!m_pictures[n]) Fail(FormatNumber("画像[%d]は未初期化", n));
        const long long colour = Operand(line);
        long long alpha = Operand(line);
        // Limited before the cast to BYTE, which would otherwise turn 300 into 44.
        if (alpha < 0) alpha = 0;
        if (alpha > 255) alpha = 255;
        // Written 0xRRGGBB; a COLORREF holds red in the low byte.
        const COLORREF rgb = RGB(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                                 static_cast<int>(colour & 0xFF));
        SvDIB* picture = m_pictures[n];
        // A line without an alpha operand also arrives here with 0, and then leaves pictures of 8
        // bits or fewer unchanged.
        if (picture->GetBitCount() <= 8 && alpha == 0) return;
        picture->SetAlphaForColor(rgb, static_cast<BYTE>(alpha));
    } else {
        Fail("unknown command");
    }
}
