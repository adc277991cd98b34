/*
 * Draws the crystal count, centred panels and the map onto a target picture the caller passes in;
 * without a target the drawing functions do nothing.
 */
#include "CrystalCounter.h"

#include <cstdio>

#include "KeyRule.h"
#include "Scene_GameMain.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "engine/SvDIB.h"

namespace gameplay {

namespace {
constexpr int kWhole = 0x7FFFFFFF;
}  // namespace

void DrawCrystalCounter(Scene_GameMain& game, SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    game.CrystalPictures[0].DrawTo(target, 554, 434, 0, 0, kWhole, kWhole);
    char text[32];
    // The sign, at most 11 characters of number and the terminator fit in 32 bytes.
    std::snprintf(text, sizeof text, "×%d", static_cast<int>(game.CrystalRecord.size()));
    app.DrawText(target, 587, 450, 18, 255, 255, 128, text, 0, 0);
    app.DrawText(target, 588, 450, 18, 255, 255, 128, text, 0, 0);
}

void DrawCentred(SvDIB& picture, SvDIB* target, int x, int y) {
    if (!target) return;
    // Halves are truncated: a picture 101 wide centred on x = 320 starts at 270.
    picture.DrawTo(target, x - picture.GetWidth() / 2, y - picture.GetHeight() / 2, 0, 0, kWhole, kWhole);
}

void LoadPanel(SvDIB& picture, const char* name, long opacity) {
    LoadKeyedPicture(picture, name);
    picture.SetOpacity(opacity);
}

void DrawGameMap(Scene_GameMain& game, SvDIB* target) {
    if (!target) return;
    // With a factor of 1 this is simply LookDown + ScrollY.
    GetMyApp().DrawMap(target, game.ScrollX, MulAdd32(game.LookDown, 1, game.ScrollY));
}

}  // namespace gameplay
