#include "KeyRule.h"

#include <string>

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "engine/SvDIB.h"

namespace gameplay {

namespace {

// Exchanges the entry holding the colour with entry 0. Only pictures with
// a palette: on deeper pictures the exchange would rewrite pixel bytes
// that are no palette indices.
void MoveColourToKey(SvDIB& picture, COLORREF colour) {
    if (!picture.GetBits() || picture.GetBitCount() > 8) return;
    const int index = picture.FindPaletteColor(colour);
    if (index > 0) picture.SwapPaletteIndex(index, 0);
}

}  // namespace

void ApplyKeyRule(SvDIB& picture) {
    picture.EnableColorKey(TRUE);
    MoveColourToKey(picture, picture.GetPixel(0, 0));
}

void ApplyEnemyKeyRule(SvDIB& picture) {
    ApplyKeyRule(picture);
    MoveColourToKey(picture, kEnemyKeyColour);
}

bool LoadKeyedPicture(SvDIB& picture, const char* name) {
    // The path buffer is shared with every other path made; keep a copy.
    const std::string path = GetMyApp().MaterialPath(name);
    if (!picture.Load(path.c_str())) return false;
    ApplyKeyRule(picture);
    return true;
}

}  // namespace gameplay
