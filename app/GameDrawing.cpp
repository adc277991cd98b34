#include "GameDrawing.h"

#include <algorithm>

#include "CChipMap.h"
#include "engine/SvDIB.h"

void DrawMapOn(CChipMap& map, SvDIB* target, int mapX, int mapY) { map.Draw(target, 0, 0, mapX, mapY, 640, 480); }

void FadeTileOrigin(int level, int& x, int& y) {
    const int v = (128 - level) >> 4;  // arithmetic: levels above 128 go below 0
    x = (v & 7) * 32;
    y = ((v >> 3) + 1) * 32;
}

void DrawFadeOn(SvDIB* fade, SvDIB* target, int level) {
    if (!fade || !target || !fade->GetBits()) return;
    int left, top;
    FadeTileOrigin(level, left, top);
    const RECT tile{left, top, left + 32, top + 32};
    // The tiles of the 256 by 256 grid that can reach the target; the copy
    // clips the last ones at its edges.
    const int columns = std::min(256, (std::max(target->GetWidth(), 0) + 31) / 32);
    const int rows = std::min(256, (std::max(target->GetHeight(), 0) + 31) / 32);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) fade->DrawTo(target, &tile, i * 32, j * 32);
    }
}

void PrepareFadePicture(SvDIB& fade) {
    fade.EnableColorKey(TRUE);
    if (fade.GetPaletteColor(0) == 0) fade.SwapPaletteIndex(0, 1);
}
