/*
 * Keeps a tile sheet as one block of palette indices and draws a wrapping map from it.
 * LoadTileSheet checks and reads a file, CutTileSheet maps and rearranges its pixels tile by tile,
 * and DrawTileMap copies the visible part of each tile to the screen. FFirstTile and FLastTile
 * bound the tiles in FTileBlock and give the tile count, so they must change together with the
 * block.
 */
#include "tovan/TfoBG.h"

#include <algorithm>
#include <cstring>

#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "tovan/TBmpFile.h"

void TfoBG::LoadTileSheet(const std::string& fileName, const TPalette& palette, int dizLevel) {
    // Freeing first means a failed load leaves no tiles instead of the old sheet.
    FreeTileSheet();
    if (!FileExists(fileName)) {
        MessageDlg("ファイルを見つけることが出来ませんでした\r\n" + fileName, mtWarning, {mbOK});
        return;
    }
    if (LowerCase(ExtractFileExt(fileName)) != ".bmp") {
        MessageDlg("サポートしているのは *.BMP だけです。", mtWarning, {mbOK});
        return;
    }
    TBmpPicture picture;
    if (ReadBmp8(fileName, TBmpRowLayout::Exact, picture)) CutTileSheet(picture, palette, dizLevel);
}

void TfoBG::CutTileSheet(const TBmpPicture& picture, const TPalette& palette, int dizLevel) {
    FreeTileSheet();
    const TDitherTables tables = BuildDitherTables(picture, palette, dizLevel);

    // Rounds down: a picture 100 wide gives 3 columns, and its last 4 pixels are left out.
    const int columns = picture.Width / kTileSide;
    const int rows = picture.Height / kTileSide;
    FTileBlock.assign(static_cast<std::size_t>(columns) * rows * kTileBytes, 0);
    FFirstTile = 0;
    FLastTile = FTileBlock.size();
    std::uint8_t* out = FTileBlock.data();
    for (int tr = 0; tr < rows; ++tr)
        for (int tc = 0; tc < columns; ++tc)
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x) {
                    const int px = tc * kTileSide + x, py = tr * kTileSide + y;
                    *out++ = tables.Map(px, py, picture.At(px, py));
                }
}

void TfoBG::FreeTileSheet() {
    FTileBlock.clear();
    FTileBlock.shrink_to_fit();
    FFirstTile = FLastTile = 0;
}

bool TfoBG::DrawTileMap(const TBGMap& map, std::uint8_t* screen, int scrollX, int scrollY, int width, int height,
                        int left, int top, int rowLength) const {
    if (!screen || width <= 0 || height <= 0) return false;
    bool outside = false;
    // Arithmetic shift and mask, so that negative scrolls wrap as well.
    const int firstColumn = (scrollX >> 5) & (FMapColumns - 1);
    // The masks need map sides that are powers of two. On a side of 256 a scroll of -1 gives cell
    // 255 and offset 31, so one pixel line of that cell shows first.
    const int firstRow = (scrollY >> 5) & (FMapRows - 1);
    const int offsetX = scrollX & 31;
    const int offsetY = scrollY & 31;
    // One tile more than the size alone needs, because the first may be cut: 34 pixels at offset
    // 31 touch 3 tiles.
    const int tileRows = (height - 1) / kTileSide + 2;
    const int tileColumns = (width - 1) / kTileSide + 2;
    const int count = TileCount();
    for (int i = 0; i < tileRows; ++i) {
        const int y0 = i * kTileSide - offsetY;
        const int row = (firstRow + i) & (FMapRows - 1);
        const int yFrom = std::max(0, -y0);
        const int yTo = std::min(kTileSide, height - y0);
        for (int j = 0; j < tileColumns; ++j) {
            const int x0 = j * kTileSide - offsetX;
            const int column = (firstColumn + j) & (FMapColumns - 1);
            const std::int32_t tile = map[BGMapCell(column, row)];
            // With no sheet loaded count is 0, so every cell lands here.
            if (tile < 0 || tile >= count) {
                outside = true;
                continue;
            }
            const int xFrom = std::max(0, -x0);
            const int xTo = std::min(kTileSide, width - x0);
            // The extra row or column can lie wholly beyond the area, as it does with offset 0.
            if (xFrom >= xTo || yFrom >= yTo) continue;
            const std::uint8_t* source = Tile(tile);
            for (int y = yFrom; y < yTo; ++y)
                std::memcpy(screen + static_cast<std::ptrdiff_t>(top + y0 + y) * rowLength + left + x0 + xFrom,
                            source + y * kTileSide + xFrom, static_cast<std::size_t>(xTo - xFrom));
        }
    }
    return outside;
}
