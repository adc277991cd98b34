// What the save point and the pause draw over the game picture besides the
// game's own layers: the crystal counter in the lower right corner, and
// their panels centred on a point.
#pragma once

class Scene_GameMain;
class SvDIB;

namespace gameplay {

// The game's crystal picture at (554, 434) and "×<collected crystals>"
// beside it, drawn twice one pixel apart so it reads bold.
void DrawCrystalCounter(Scene_GameMain& game, SvDIB* target);

// The picture with its top-left corner at (x - width / 2, y - height / 2);
// an empty picture draws nothing.
void DrawCentred(SvDIB& picture, SvDIB* target, int x, int y);

// Loads a panel of the material folder keyed from the corner, with its
// opacity (0 to 128). A panel that does not load stays empty.
void LoadPanel(SvDIB& picture, const char* name, long opacity);

// The game's map at its scroll position, moved by the view's look-down
// offset as the game itself draws it.
void DrawGameMap(Scene_GameMain& game, SvDIB* target);

}  // namespace gameplay
