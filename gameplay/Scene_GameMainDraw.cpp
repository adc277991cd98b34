// The game picture: map, items, player, enemies, crystals, life, the warp
// fade, the stage plate and the frame-rate line. Each layer is an operation
// of its own because the pause and the save point paint the game behind
// their texts with the same ones.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "KeyRule.h"
#include "Scene_GameMain.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"

namespace {

// Pictures are always copied whole, with their key and opacity.
constexpr int kWhole = 0x7FFFFFFF;

void Put(SvDIB& picture, SvDIB* target, int x, int y) { picture.DrawTo(target, x, y, 0, 0, kWhole, kWhole); }

// a - b with the 32-bit wrap-around of the game's arithmetic.
std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// n mod m, never negative: the animation counters are, but a frame index
// must stay inside its table whatever a counter holds.
int Phase(std::int32_t n, int m) {
    const int r = static_cast<int>(n % m);
    return r < 0 ? r + m : r;
}

// Rows in use of a table of `size` rows.
int Rows(std::int32_t count, int size) { return count < 0 ? 0 : (count > size ? size : count); }

// Item and character pictures: "<name>001.bmp" of the material folder,
// loaded and keyed on first use and kept by name until the scene ends.
using PictureCache = std::map<std::string, std::unique_ptr<SvDIB>>;
constexpr int kAllocationFailed = 311;

SvDIB& CachedPicture(PictureCache& cache, const std::string& name, const char* missing) {
    auto found = cache.find(name);
    if (found != cache.end()) return *found->second;
    std::unique_ptr<SvDIB> picture;
    try {
        picture = std::make_unique<SvDIB>();
    } catch (const std::bad_alloc&) {
        throw kAllocationFailed;
    }
    if (!gameplay::LoadKeyedPicture(*picture, (name + "001.bmp").c_str())) throw missing;
    return *cache.emplace(name, std::move(picture)).first->second;
}

const char* const kItemMissing = "itemchip unfind";
const char* const kCharaMissing = "chachip unfind";
const char* const kEnemyMissing = "EnemyChip unLoaded";

// Player pose by direction (row: right, left) and motion (column: rising,
// standing or walking slowly, running, falling).
constexpr int kPoses[2][4] = {{5, 3, 1, 7}, {6, 4, 2, 8}};
// Frames 1, 2, 3, 2 of the walk.
constexpr int kWalkFrames[4] = {0, 1, 2, 1};
constexpr LONG kPlayerOpacity = 100;  // slightly see-through
constexpr LONG kFullOpacity = 255;
constexpr int kBlinkFrom = 10;        // invincible frames above this blink

}  // namespace

void Scene_GameMain::OnDraw(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    app.DrawMap(target, ScrollX, gameplay::MulAdd32(LookDown, 1, ScrollY));
    DrawItems(target);
    DrawPlayer(target, 1);
    DrawEnemies(target);
    DrawCharas(target);
    DrawCrystals(target);
    DrawLife(target);
    // The warp fade darkens to full cover over steps 1 to 16 and clears
    // again over 17 to 31.
    if (WarpMode == WARP_FADE) {
        const int32 c = FadeCounter;
        if (c >= 1 && c <= 16) app.DrawFade(target, c * 8);
        else if (c >= 17 && c <= 31) app.DrawFade(target, (31 - c) * 8);
    }
    DrawStagePlate(target);
    if (ShowFPS) {
        char line[64];
        SvAppTimeEx& timer = app.GetFrameTimer();
        std::snprintf(line, sizeof line, "FPS %d<%d>", timer.GetDrawnFps(), timer.GetFPS());
        app.DrawText(target, 562, 463, 14, 0, 0, 0, line, 0, 0);
        app.DrawText(target, 561, 462, 14, 240, 240, 200, line, 0, 0);
        app.DrawText(target, 560, 462, 14, 240, 240, 200, line, 0, 0);
    }
}

Scene_GameMain::int32 Scene_GameMain::ScreenOfX(int32 x) const { return Sub32(x, ScrollX); }
Scene_GameMain::int32 Scene_GameMain::ScreenOfY(int32 y) const { return Sub32(Sub32(y, ScrollY), LookDown); }

void Scene_GameMain::DrawItems(SvDIB* target) {
    if (!target) return;
    for (int i = 0; i < Rows(ItemCount, kMaxItems); ++i) {
        const ItemRow& item = ItemTable[i];
        if (!item.Visible) continue;
        std::string name;
        switch (item.Kind) {
        case 0:
            // Hidden items are shown only to the game's maker.
            if (!DebugOnly) continue;
            name = "hide";
            break;
        case 1: name = "KEYA"; break;
        case 2:
        case 3:
            // The row's text is terminated by the table; a full field ends
            // at its last byte.
            name.assign(item.Picture, strnlen(item.Picture, sizeof item.Picture));
            break;
        default: continue;  // no picture for other kinds
        }
        SvDIB& picture = CachedPicture(ItemPictureCache, name, kItemMissing);
        Put(picture, target, Sub32(ScreenOfX(item.X), picture.GetWidth() / 2),
            Sub32(ScreenOfY(item.Y), picture.GetHeight() / 2));
    }
}

void Scene_GameMain::DrawPlayer(SvDIB* target, int withLookDown) {
    if (!target) return;
    int pose = 0;
    if (Direction == DIR_RIGHT || Direction == DIR_LEFT) {
        int motion;
        if (SpeedY < 0) motion = 0;
        else if (SpeedY > 0) motion = 3;
        else motion = (SpeedX >= 3 || SpeedX <= -3) ? 2 : 1;
        pose = kPoses[Direction - 1][motion];
    }
    SvDIB& picture = PlayerPictures[pose][kWalkFrames[Phase(WalkPhase, 4)]];
    // While invincible the player blinks to full opacity on odd phases.
    picture.SetOpacity(Phase(WalkPhase, 2) == 1 && InvincibleTimer > kBlinkFrom ? kFullOpacity : kPlayerOpacity);
    const int32 y = Sub32(ScreenY, 32);
    Put(picture, target, Sub32(ScreenX, 31), withLookDown ? Sub32(y, LookDown) : y);
}

void Scene_GameMain::DrawEnemies(SvDIB* target) {
    if (!target) return;
    for (int i = 0; i < Rows(EnemyCount, kMaxEnemies); ++i) {
        const EnemyRow& enemy = EnemyTable[i];
        if (!enemy.Active) continue;
        const int32 sx = ScreenOfX(enemy.X), sy = ScreenOfY(enemy.Y);
        int frame;
        switch (enemy.Type) {
        case 1:
        case 3:
        case 7: frame = enemy.Dir == 1 ? 1 : 0; break;
        case 2:
        case 6:
        case 8:
        case 9:
        case 10: frame = Phase(WalkPhase, 2); break;
        default: continue;  // drawn by nothing, or no enemy type at all
        }
        const int32 left = Sub32(sx, 16);
        if (enemy.Type == 3) {
            // The skeleton's head (type 4) sits one chip above its body.
            SvDIB& head = EnemyPictures[3][frame];
            if (!head.GetBits()) throw kEnemyMissing;
            Put(head, target, left, Sub32(sy, 48));
        }
        SvDIB& picture = EnemyPictures[enemy.Type - 1][frame];
        if (!picture.GetBits()) throw kEnemyMissing;
        Put(picture, target, left, Sub32(sy, 16));
    }
}

void Scene_GameMain::DrawCharas(SvDIB* /*target*/) {
    // Characters are not drawn, but a touchable one's picture must exist:
    // the first frame of its stage loads it (or reports it missing).
    for (int i = 0; i < Rows(CharaCount, kMaxCharas); ++i) {
        const CharaRow& chara = CharaTable[i];
        if (chara.Touch > 0) CachedPicture(CharaPictureCache, chara.Picture, kCharaMissing);
    }
}

void Scene_GameMain::DrawCrystals(SvDIB* target) {
    if (!target) return;
    SvDIB& picture = CrystalPictures[Phase(WalkPhase, kCrystalFrames)];
    for (int i = 0; i < Rows(CrystalCount, kMaxCrystals); ++i) {
        const CrystalRow& crystal = CrystalTable[i];
        if (crystal.State == 1) Put(picture, target, Sub32(ScreenOfX(crystal.X), 16), Sub32(ScreenOfY(crystal.Y), 16));
    }
}

void Scene_GameMain::DrawLife(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    app.DrawText(target, 350, 11, 15, 255, 255, 255, "LIFE", 0, 0);
    app.DrawText(target, 351, 11, 15, 255, 255, 255, "LIFE", 0, 0);
    // At most 22 hearts, eleven to a row.
    for (int i = 1; i <= MaxLife && i < 23; ++i) {
        const int x = (i <= 11 ? i : i - 11) * 20 + 374;
        const int y = i <= 11 ? 9 : 29;
        Put(HeartPictures[i > Life ? 0 : 1], target, x, y);
    }
}

void Scene_GameMain::DrawStagePlate(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    target->FillRect(0x785050, 20, 25, 148, 33);  // the bar under the number
    char line[32];
    std::snprintf(line, sizeof line, "STAGE: %d", AssignedStage);
    app.DrawText(target, 23, 7, 23, 64, 64, 32, line, 0, 0);
    app.DrawText(target, 22, 7, 23, 255, 255, 128, line, 0, 0);
}
