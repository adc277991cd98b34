// The game picture on the real application object: the layers of the
// playing scene read back from the 640x480 back surface. Every picture of
// the folder has the key colour in its top-left pixel and a body of one
// colour of its own per pose, frame and kind, so a pixel tells which
// picture went where; the map chips and the fade tiles are patterned.
//
// The state is set directly on the game. So that no frame logic of the
// playing scene changes it before the picture is made, most tests draw
// through a scene on top of the game that paints the game picture (as the
// pause does), run by the real scene manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "support/GameAppFixture.h"
#include "support/TextRecorder.h"

namespace {

using gametest::Rgb;

constexpr Rgb kKey{250, 0, 250};

// Body colours; all of them have a blue of 100 or more, the map chips 7.
Rgb PlayerBody(int pose, int frame) {
    return Rgb{static_cast<std::uint8_t>(40 + pose * 20), static_cast<std::uint8_t>(60 + frame * 60), 150};
}
Rgb EnemyBody(int type, int frame) {
    return Rgb{static_cast<std::uint8_t>(20 + type * 10), static_cast<std::uint8_t>(30 + frame * 100), 220};
}
Rgb CrystalBody(int frame) { return Rgb{200, static_cast<std::uint8_t>(20 + frame * 40), 120}; }
constexpr Rgb kEmptyHeart{90, 90, 180};
constexpr Rgb kFullHeart{250, 60, 160};
constexpr Rgb kKeyItem{10, 250, 130};
constexpr Rgb kHiddenItem{10, 200, 140};
constexpr Rgb kGemItem{30, 180, 240};

// Picture sizes.
constexpr int kPlayerSize = 16;
constexpr int kEnemySize = 32;
constexpr int kHeartSize = 16;
constexpr int kItemWidth = 12, kItemHeight = 10;

COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

// A picture whose top-left pixel is the key colour and the rest the body.
std::string Sprite(int width, int height, Rgb body) {
    auto palette = gametest::DistinctPalette();
    palette[1] = kKey;
    palette[2] = body;
    return gametest::MakeBmp8(width, height, palette, [](int x, int y) { return x == 0 && y == 0 ? 1 : 2; });
}

// Map chips 0 to 15, each pixel a colour by its place (blue 7).
std::string ChipPicture() {
    return gametest::MakeBmp8(256, 64, gametest::DistinctPalette(),
                              [](int x, int y) { return 20 + (x * 7 + y * 13) % 180; });
}

// The fade tiles: tile k of the 8 by 3 grid covers a pattern of its own in
// a colour of its own; index 0 (not black) is the key.
std::string FadePicture() {
    auto palette = gametest::DistinctPalette();
    palette[0] = Rgb{1, 2, 3};
    return gametest::MakeBmp8(256, 96, palette, [](int x, int y) {
        const int k = (y / 32) * 8 + x / 32;
        return (x % 32 + 3 * (y % 32)) % (k % 5 + 2) == 0 ? 30 + k : 0;
    });
}

std::string MapFile() {
    std::string map;
    for (int row = 0; row < 256; ++row) {
        for (int column = 0; column < 256; ++column) {
            map += std::to_string((row * 5 + column * 3) % 16);
            map += column < 255 ? " " : "\r\n";
        }
    }
    return map;
}

testsupport::GameAppFixture::Content DrawFolder() {
    auto content = testsupport::GameAppFixture::EmptyFolder();
    auto add = [&](const std::string& name, const std::string& bytes) {
        content.files.emplace_back("material/DEF/" + name, bytes);
    };
    for (int pose = 0; pose < 9; ++pose)
        for (int frame = 0; frame < 3; ++frame)
            add("PLT" + std::to_string(pose) + "00" + std::to_string(frame + 1) + ".bmp",
                Sprite(kPlayerSize, kPlayerSize, PlayerBody(pose, frame)));
    add("heart001.bmp", Sprite(kHeartSize, kHeartSize, kEmptyHeart));
    add("heart002.bmp", Sprite(kHeartSize, kHeartSize, kFullHeart));
    for (int frame = 0; frame < 4; ++frame)
        add("CRY00" + std::to_string(frame + 1) + ".bmp", Sprite(32, 32, CrystalBody(frame)));
    const char* const enemies[] = {"slime", "kumo", "sk-t", "sk-h", "", "mok", "bub", "SHA", "fire", "mud"};
    for (int type = 1; type <= 10; ++type)
        if (*enemies[type - 1])
            for (int frame = 0; frame < 2; ++frame)
                add(std::string(enemies[type - 1]) + "00" + std::to_string(frame + 1) + ".bmp",
                    Sprite(kEnemySize, kEnemySize, EnemyBody(type, frame)));
    add("KEYA001.bmp", Sprite(kItemWidth, kItemHeight, kKeyItem));
    add("hide001.bmp", Sprite(kItemWidth, kItemHeight, kHiddenItem));
    add("gem001.bmp", Sprite(kItemWidth, kItemHeight, kGemItem));
    add("chips.bmp", ChipPicture());
    add("fade.bmp", FadePicture());
    add("m-map10.dat", MapFile());
    return content;
}

// Scene 10 in place of the stage script: it stays on top of the game and
// paints the game picture, as the pause does.
class GamePicture : public CScene {
public:
    void OnDraw(SvDIB* target) override {
        if (Scene_GameMain* game = GetMyApp().GetGameState()) game->OnDraw(target);
    }
};

struct Box {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class GameDraw : public testsupport::GameAppFixture {
protected:
    GameDraw() : GameAppFixture(DrawFolder()) {
        RegisterGameplayScenes();
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new GamePicture; });
    }

    // The game started, its map chips loaded, at a fixed view with nothing
    // in the stage.
    Scene_GameMain& Play() {
        Start(SCENE_GAMEMAIN);
        App().LoadMapChip("chips.bmp");
        Scene_GameMain* game = App().GetGameState();
        if (!game) throw "no game";
        game->ScrollX = 1000;
        game->ScrollY = 2003;
        return *game;
    }
    // One frame of the scene manager into the back surface.
    void Draw() { ASSERT_FALSE(Frame()); }

    COLORREF At(int x, int y) { return Back().GetPixel(x, y) & 0xFFFFFF; }
    static COLORREF At(SvDIB& target, int x, int y) { return target.GetPixel(x, y) & 0xFFFFFF; }

    // The map alone as the application draws it for this view.
    void MapOnly(SvDIB& target, const Scene_GameMain& game) {
        target.Create(640, 480, 32);
        App().DrawMap(&target, game.ScrollX, game.ScrollY + game.LookDown);
    }
    // A copy of the back surface.
    void Copy(SvDIB& target) {
        target.Create(640, 480, 32);
        Back().DrawTo(&target, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    }
    // Pixels where a and b differ, outside every box.
    static int DifferOutside(SvDIB& a, SvDIB& b, const std::vector<Box>& boxes) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                bool inside = false;
                for (const Box& box : boxes) inside = inside || box.Contains(x, y);
                if (!inside && At(a, x, y) != At(b, x, y)) ++n;
            }
        return n;
    }
    static int Differ(SvDIB& a, SvDIB& b) { return DifferOutside(a, b, {}); }

    // A picture drawn with opacity op over the pixel dst.
    static COLORREF Blend(COLORREF dst, Rgb src, int op) {
        auto mix = [op](int d, int s) { return (d * (128 - op) + s * op) >> 7; };
        return RGB(mix(GetRValue(dst), src.r), mix(GetGValue(dst), src.g), mix(GetBValue(dst), src.b));
    }

    // The layers at rest that lie outside the sprites: hearts, stage bar.
    static std::vector<Box> TopLayers() { return {{394, 9, 634, 45}, {20, 25, 148, 33}}; }

    testsupport::TextRecorder texts;
};

TEST_F(GameDraw, ThePlayersPoseFollowsDirectionAndSpeeds) {
    struct Case {
        int direction, speedX, speedY, pose;
    };
    const Case cases[] = {
        {1, 0, -1, 5}, {1, 2, 0, 3},  {1, -2, 0, 3}, {1, 3, 0, 1},  {1, -3, 0, 1}, {1, 12, 0, 1}, {1, 3, 2, 7},
        {2, 5, -9, 6}, {2, 0, 0, 4},  {2, 2, 0, 4},  {2, -3, 0, 2}, {2, 3, 0, 2},  {2, 0, 15, 8}, {0, 0, -1, 0},
        {0, 3, 0, 0},  {0, 0, 0, 0},  {3, 0, 1, 0},  {-1, 4, 0, 0},
    };
    Scene_GameMain& game = Play();
    // Full opacity: odd phase while invincible, frame 2 of the picture.
    game.WalkPhase = 1;
    game.InvincibleTimer = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " speed " << c.speedX << "," << c.speedY);
        game.Direction = c.direction;
        game.SpeedX = c.speedX;
        game.SpeedY = c.speedY;
        Draw();
        SvDIB map;
        MapOnly(map, game);
        // Drawn at (300 - 31, 302 - 32); its top-left pixel is keyed away.
        EXPECT_EQ(Ref(PlayerBody(c.pose, 1)), At(269 + 8, 270 + 8));
        EXPECT_EQ(Ref(PlayerBody(c.pose, 1)), At(269 + 15, 270 + 15));
        EXPECT_EQ(At(map, 269, 270), At(269, 270));
        EXPECT_EQ(At(map, 268, 278), At(268, 278));
        EXPECT_EQ(At(map, 277, 286), At(277, 286));
    }
}

TEST_F(GameDraw, ThePlayerWalksThroughFramesAndBlinksWhileInvincible) {
    struct Case {
        int walkPhase, invincible, frame;
        bool opaque;
    };
    const Case cases[] = {
        {0, 0, 0, false},  {1, 0, 1, false},  {2, 0, 2, false},  {3, 0, 1, false},   {4, 0, 0, false},
        {7, 0, 1, false},  {10, 0, 2, false}, {11, 0, 1, false}, {0, 11, 0, false},  {1, 11, 1, true},
        {2, 11, 2, false}, {3, 11, 1, true},  {5, 90, 1, true},  {1, 10, 1, false},  {3, 10, 1, false},
    };
    Scene_GameMain& game = Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.walkPhase << " invincible " << c.invincible);
        game.WalkPhase = c.walkPhase;
        game.InvincibleTimer = c.invincible;
        Draw();
        SvDIB map;
        MapOnly(map, game);
        const Rgb body = PlayerBody(3, c.frame);
        for (const auto& [x, y] : {std::pair{277, 278}, std::pair{270, 271}, std::pair{284, 285}}) {
            const COLORREF expected = c.opaque ? Ref(body) : Blend(At(map, x, y), body, 100);
            EXPECT_EQ(expected, At(x, y)) << x << "," << y;
        }
    }
}

TEST_F(GameDraw, LookingDownMovesTheMapAndEverySpriteUp) {
    Scene_GameMain& game = Play();
    game.ItemCount = 1;
    game.ItemTable[0] = Scene_GameMain::ItemRow{};
    game.ItemTable[0].Kind = 1;
    game.ItemTable[0].Visible = 1;
    game.ItemTable[0].X = game.ScrollX + 200;
    game.ItemTable[0].Y = game.ScrollY + 300;
    game.EnemyCount = 1;
    game.EnemyTable[0].Type = 1;
    game.EnemyTable[0].Active = 1;
    game.EnemyTable[0].X = game.ScrollX + 500;
    game.EnemyTable[0].Y = game.ScrollY + 400;
    game.CrystalCount = 1;
    game.CrystalTable[0].State = 1;
    game.CrystalTable[0].X = game.ScrollX + 100;
    game.CrystalTable[0].Y = game.ScrollY + 420;
    game.WalkPhase = 1;
    game.InvincibleTimer = 11;

    for (int lookDown : {0, 60}) {
        SCOPED_TRACE(lookDown);
        game.LookDown = lookDown;
        Draw();
        const int up = lookDown;
        // Player, item (12x10 centred at 200,300), enemy and crystal (32x32
        // centred at 500,400 and 100,420), each lookDown higher.
        const Box player{269, 270 - up, 285, 286 - up};
        const Box item{194, 295 - up, 206, 305 - up};
        const Box enemy{484, 384 - up, 516, 416 - up};
        const Box crystal{84, 404 - up, 116, 436 - up};
        EXPECT_EQ(Ref(PlayerBody(3, 1)), At(player.left + 1, player.top + 1));
        EXPECT_EQ(Ref(PlayerBody(3, 1)), At(player.right - 1, player.bottom - 1));
        EXPECT_EQ(Ref(kKeyItem), At(item.left + 1, item.top));
        EXPECT_EQ(Ref(kKeyItem), At(item.right - 1, item.bottom - 1));
        EXPECT_EQ(Ref(EnemyBody(1, 0)), At(enemy.left + 1, enemy.top));
        EXPECT_EQ(Ref(EnemyBody(1, 0)), At(enemy.right - 1, enemy.bottom - 1));
        EXPECT_EQ(Ref(CrystalBody(1)), At(crystal.left, crystal.top + 1));
        EXPECT_EQ(Ref(CrystalBody(1)), At(crystal.right - 1, crystal.bottom - 1));
        // Everywhere else the map shows, drawn from ScrollY + lookDown.
        SvDIB map;
        MapOnly(map, game);
        std::vector<Box> boxes = TopLayers();
        boxes.insert(boxes.end(), {player, item, enemy, crystal});
        EXPECT_EQ(0, DifferOutside(map, Back(), boxes));
    }
    // The map really moved: 60 pixels down the map is not the same picture.
    SvDIB atRest;
    atRest.Create(640, 480, 32);
    App().DrawMap(&atRest, game.ScrollX, game.ScrollY);
    SvDIB lookingDown;
    MapOnly(lookingDown, game);
    EXPECT_GT(Differ(atRest, lookingDown), 100000);

    // The scenes over the game draw the player at rest.
    SvDIB target;
    target.Create(640, 480, 32);
    target.FillRect(gametest::kMarker, 0, 0, 640, 480);
    game.DrawPlayer(&target, 0);
    EXPECT_EQ(Ref(PlayerBody(3, 1)), At(target, 277, 278));
    EXPECT_EQ(gametest::kMarker, At(target, 277, 218));
    target.FillRect(gametest::kMarker, 0, 0, 640, 480);
    game.DrawPlayer(&target, 1);
    EXPECT_EQ(Ref(PlayerBody(3, 1)), At(target, 277, 218));
    EXPECT_EQ(gametest::kMarker, At(target, 277, 278));
}

TEST_F(GameDraw, TheLifeRowHoldsAtMost22Hearts) {
    struct Case {
        int life, maxLife;
    };
    const Case cases[] = {{14, 25}, {3, 3}, {5, 3}, {0, 4}, {22, 22}, {11, 12}, {0, 0}, {-2, -1}};
    Scene_GameMain& game = Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << " of " << c.maxLife);
        game.Life = c.life;
        game.MaxLife = c.maxLife;
        Draw();
        SvDIB map;
        MapOnly(map, game);
        for (int i = 1; i <= 23; ++i) {
            const int x = (i <= 11 ? i : i - 11) * 20 + 374, y = i <= 11 ? 9 : 29;
            if (i <= c.maxLife && i <= 22) {
                const Rgb heart = i > c.life ? kEmptyHeart : kFullHeart;
                EXPECT_EQ(Ref(heart), At(x + 1, y)) << i;
                EXPECT_EQ(Ref(heart), At(x + 15, y + 15)) << i;
                EXPECT_EQ(At(map, x, y), At(x, y)) << i;
            } else {
                // No heart beyond the maximum, and never a 23rd.
                EXPECT_EQ(At(map, x + 8, y + 8), At(x + 8, y + 8)) << i;
            }
        }
    }
    // Life 14 of 25: three full and eight empty hearts in the second row.
    game.Life = 14;
    game.MaxLife = 25;
    Draw();
    int full = 0, empty = 0;
    for (int i = 12; i <= 22; ++i) {
        const COLORREF c = At((i - 11) * 20 + 374 + 8, 37);
        full += c == Ref(kFullHeart);
        empty += c == Ref(kEmptyHeart);
    }
    EXPECT_EQ(3, full);
    EXPECT_EQ(8, empty);
}

TEST_F(GameDraw, EnemiesTakeTheirFrameByTypeAndSkeletonsTheirHead) {
    struct Case {
        int type, dir, walkPhase;
        int frame;  // -1: not drawn
    };
    const Case cases[] = {
        {1, 1, 0, 1},  {1, 0, 1, 0},  {1, 2, 1, 0},  {7, 1, 0, 1},  {7, 2, 0, 0},  {2, 1, 0, 0},  {2, 0, 1, 1},
        {8, 0, 3, 1},  {9, 1, 4, 0},  {6, 0, 5, 1},  {10, 1, 2, 0}, {10, 1, 11, 1}, {3, 1, 0, 1}, {3, 2, 1, 0},
        {4, 1, 0, -1}, {5, 0, 0, -1}, {21, 0, 0, -1}, {0, 0, 0, -1}, {-3, 1, 1, -1}, {11, 1, 1, -1}, {20, 1, 1, -1},
    };
    Scene_GameMain& game = Play();
    Draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " dir " << c.dir << " phase " << c.walkPhase);
        game.WalkPhase = c.walkPhase;
        game.InvincibleTimer = 11;
        // The player looks the same in the empty reference: phase parity kept.
        game.EnemyCount = 2;
        game.EnemyTable[0] = Scene_GameMain::EnemyRow{};
        game.EnemyTable[0].Type = c.type;
        game.EnemyTable[0].Dir = c.dir;
        game.EnemyTable[0].Active = 1;
        game.EnemyTable[0].X = game.ScrollX + 100;
        game.EnemyTable[0].Y = game.ScrollY + 200;
        // A gone enemy of a drawn type.
        game.EnemyTable[1] = game.EnemyTable[0];
        game.EnemyTable[1].Type = 1;
        game.EnemyTable[1].Active = 0;
        game.EnemyTable[1].X = game.ScrollX + 500;
        game.EnemyCount = 2;
        Draw();
        SvDIB map;
        MapOnly(map, game);
        const Box body{84, 184, 116, 216}, head{84, 152, 116, 184};
        if (c.frame < 0) {
            EXPECT_EQ(At(map, 100, 200), At(100, 200));
            EXPECT_EQ(At(map, 100, 168), At(100, 168));
            EXPECT_EQ(At(map, 500, 200), At(500, 200));
            continue;
        }
        EXPECT_EQ(Ref(EnemyBody(c.type, c.frame)), At(body.left + 1, body.top));
        EXPECT_EQ(Ref(EnemyBody(c.type, c.frame)), At(body.right - 1, body.bottom - 1));
        EXPECT_EQ(At(map, body.left, body.top), At(body.left, body.top));  // keyed corner
        if (c.type == 3) {
            EXPECT_EQ(Ref(EnemyBody(4, c.frame)), At(head.left + 1, head.top));
            EXPECT_EQ(Ref(EnemyBody(4, c.frame)), At(head.right - 1, head.bottom - 1));
        } else {
            EXPECT_EQ(At(map, 100, 168), At(100, 168));
        }
        EXPECT_EQ(At(map, 500, 200), At(500, 200));
    }
}

TEST_F(GameDraw, AnEnemyFrameWithoutAPictureStopsTheFrame) {
    Scene_GameMain& game = Play();
    game.EnemyCount = 1;
    game.EnemyTable[0].Active = 1;
    game.EnemyTable[0].Type = 1;
    game.EnemyTable[0].Dir = 1;
    game.EnemyPictures[0][1].Free();
    std::string thrown;
    try {
        Frame();
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ("EnemyChip unLoaded", thrown);
    // A skeleton without its head.
    game.EnemyTable[0].Type = 3;
    game.EnemyPictures[3][0].Free();
    game.EnemyTable[0].Dir = 0;
    thrown.clear();
    try {
        Frame();
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ("EnemyChip unLoaded", thrown);
}

TEST_F(GameDraw, ItemsByKindFromPicturesLoadedOnce) {
    Scene_GameMain& game = Play();
    struct Placed {
        int kind, visible;
        const char* picture;
        int x, y;  // screen centre
    };
    const Placed placed[] = {
        {0, 1, "", 100, 100},     // hidden: only for the maker
        {1, 1, "", 200, 100},     // the key
        {2, 1, "gem", 300, 100},  // named pictures, one file for both
        {3, 1, "gem", 400, 100},
        {2, 0, "gem", 500, 100},  // not visible
        {4, 1, "gem", 100, 200},  // no picture for other kinds
        {-1, 1, "gem", 200, 200},
        {9, 1, "nothing", 300, 200},
    };
    game.ItemCount = static_cast<int>(std::size(placed));
    for (int i = 0; i < game.ItemCount; ++i) {
        Scene_GameMain::ItemRow& row = game.ItemTable[i];
        row = Scene_GameMain::ItemRow{};
        row.Kind = placed[i].kind;
        row.Visible = placed[i].visible;
        std::snprintf(row.Picture, sizeof row.Picture, "%s", placed[i].picture);
        row.X = game.ScrollX + placed[i].x;
        row.Y = game.ScrollY + placed[i].y;
    }
    for (int debug : {0, 1}) {
        SCOPED_TRACE(debug);
        game.DebugOnly = static_cast<Scene_GameMain::byte>(debug);
        Draw();
        SvDIB map;
        MapOnly(map, game);
        auto centred = [&](int x, int y, COLORREF body) {
            // 12x10 at (x - 6, y - 5), its top-left pixel keyed away.
            EXPECT_EQ(body, At(x - 5, y - 5)) << x << "," << y;
            EXPECT_EQ(body, At(x + 5, y + 4)) << x << "," << y;
            EXPECT_EQ(At(map, x - 6, y - 5), At(x - 6, y - 5)) << x << "," << y;
            EXPECT_EQ(At(map, x + 6, y + 4), At(x + 6, y + 4)) << x << "," << y;
            EXPECT_EQ(At(map, x - 7, y), At(x - 7, y)) << x << "," << y;
            EXPECT_EQ(At(map, x, y + 5), At(x, y + 5)) << x << "," << y;
        };
        if (debug) centred(100, 100, Ref(kHiddenItem));
        else EXPECT_EQ(At(map, 100, 100), At(100, 100));
        centred(200, 100, Ref(kKeyItem));
        centred(300, 100, Ref(kGemItem));
        centred(400, 100, Ref(kGemItem));
        for (const auto& [x, y] : {std::pair{500, 100}, std::pair{100, 200}, std::pair{200, 200}, std::pair{300, 200}})
            EXPECT_EQ(At(map, x, y), At(x, y)) << x << "," << y;
    }
    // One bitmap per name, kept: the file may go once it was loaded.
    EXPECT_EQ((std::vector<std::string>{"KEYA", "gem", "hide"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : game.ItemPictureCache) names.push_back(entry.first);
        return names;
    }());
    SvDIB* gem = game.ItemPictureCache["gem"].get();
    std::remove((Folder().Path() + "material/DEF/gem001.bmp").c_str());
    Draw();
    EXPECT_EQ(gem, game.ItemPictureCache["gem"].get());
    EXPECT_EQ(Ref(kGemItem), At(300, 100));

    // A picture that is missing stops the frame.
    std::snprintf(game.ItemTable[2].Picture, sizeof game.ItemTable[2].Picture, "%s", "ruby");
    std::string thrown;
    try {
        Frame();
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ("itemchip unfind", thrown);
    EXPECT_EQ(0u, game.ItemPictureCache.count("ruby"));
}

TEST_F(GameDraw, AnItemPictureNameFillsItsWholeField) {
    Scene_GameMain& game = Play();
    game.ItemCount = 1;
    Scene_GameMain::ItemRow& row = game.ItemTable[0];
    row.Kind = 2;
    row.Visible = 1;
    // No terminator in the field: the name is its 512 bytes, nothing after.
    std::fill(std::begin(row.Picture), std::end(row.Picture), 'a');
    std::string thrown;
    try {
        Frame();
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ("itemchip unfind", thrown);
}

TEST_F(GameDraw, TouchableCharactersLoadTheirPictureButAreNotDrawn) {
    Scene_GameMain& game = Play();
    Draw();
    SvDIB without;
    Copy(without);

    game.CharaCount = 2;
    game.CharaTable[0].Picture = "gem";
    game.CharaTable[0].Touch = 1;
    game.CharaTable[0].X = game.ScrollX + 300;
    game.CharaTable[0].Y = game.ScrollY + 300;
    game.CharaTable[1].Picture = "elder";  // no such picture
    game.CharaTable[1].Touch = 0;
    Draw();
    EXPECT_EQ(0, Differ(without, Back()));
    ASSERT_EQ(1u, game.CharaPictureCache.size());
    EXPECT_EQ(kItemWidth, game.CharaPictureCache.at("gem")->GetWidth());
    EXPECT_TRUE(game.CharaPictureCache.at("gem")->IsColorKeyEnabled());
    EXPECT_TRUE(game.ItemPictureCache.empty());

    game.CharaTable[1].Touch = 1;
    std::string thrown;
    try {
        Frame();
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ("chachip unfind", thrown);
    EXPECT_EQ(1u, game.CharaPictureCache.size());
}

TEST_F(GameDraw, TheWarpFadeDarkensAndClearsByItsCounter) {
    struct Case {
        int warpMode, counter;
        int level;  // -1: no fade
    };
    const Case cases[] = {{1, 0, -1},   {1, 1, 8},    {1, 2, 16},  {1, 15, 120}, {1, 16, 128}, {1, 17, 112},
                          {1, 30, 8},   {1, 31, 0},   {1, 32, -1}, {1, -1, -1},  {0, 8, -1},   {50, 8, -1},
                          {51, 16, -1}};
    Scene_GameMain& game = Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.warpMode << " counter " << c.counter);
        game.WarpMode = 0;
        Draw();
        SvDIB expected;
        Copy(expected);
        if (c.level >= 0) {
            App().DrawFade(&expected, c.level);
            game.DrawStagePlate(&expected);
        }
        game.WarpMode = c.warpMode;
        game.FadeCounter = c.counter;
        Draw();
        EXPECT_EQ(0, Differ(expected, Back()));
    }
    // The levels are told apart by the fixture's tiles.
    SvDIB levels[5];
    const int shown[] = {-1, 8, 128, 112, 0};
    game.WarpMode = 0;
    Draw();
    for (int i = 0; i < 5; ++i) {
        Copy(levels[i]);
        if (shown[i] >= 0) App().DrawFade(&levels[i], shown[i]);
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_GT(Differ(levels[i], levels[j]), 1000) << i << "," << j;
}

TEST_F(GameDraw, TextsAndTheStageBar) {
    Scene_GameMain& game = Play();
    game.AssignedStage = 7;
    game.Stage = 1001;
    texts.Clear();
    Draw();
    struct Text {
        std::string text;
        int x, y, height, red, green, blue;
    };
    std::vector<Text> expected = {
        {"LIFE", 350, 11, 15, 255, 255, 255},          {"LIFE", 351, 11, 15, 255, 255, 255},
        {"STAGE: 7", 23, 7, 23, 64, 64, 32},           {"STAGE: 7", 22, 7, 23, 255, 255, 128},
    };
    auto check = [&](const std::vector<Text>& want) {
        ASSERT_EQ(want.size(), texts.All().size());
        for (size_t i = 0; i < want.size(); ++i) {
            const auto& d = texts.All()[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(want[i].text, d.text);
            EXPECT_EQ(want[i].x, d.x);
            EXPECT_EQ(want[i].y, d.y);
            EXPECT_EQ(want[i].height, d.height);
            EXPECT_EQ(RGB(want[i].red, want[i].green, want[i].blue), d.colour);
            EXPECT_EQ(0, d.escapement);
        }
    };
    check(expected);
    // The bar under the stage number.
    for (const auto& [x, y] : {std::pair{20, 25}, std::pair{147, 32}, std::pair{80, 28}})
        EXPECT_EQ(0x785050u, At(x, y)) << x << "," << y;
    SvDIB map;
    MapOnly(map, game);
    for (const auto& [x, y] : {std::pair{19, 25}, std::pair{148, 32}, std::pair{20, 24}, std::pair{20, 33}})
        EXPECT_EQ(At(map, x, y), At(x, y)) << x << "," << y;

    // F1's frame-rate line: frames drawn in the last second and the set rate.
    game.ShowFPS = 1;
    game.AssignedStage = -12;
    App().GetFrameTimer().SetFPS(30);
    char fps[64];
    std::snprintf(fps, sizeof fps, "FPS %d<%d>", App().GetFrameTimer().GetDrawnFps(), 30);
    texts.Clear();
    Draw();
    expected[2].text = expected[3].text = "STAGE: -12";
    expected.push_back({fps, 562, 463, 14, 0, 0, 0});
    expected.push_back({fps, 561, 462, 14, 240, 240, 200});
    expected.push_back({fps, 560, 462, 14, 240, 240, 200});
    check(expected);
}

TEST_F(GameDraw, ThePlayingScenesOwnFrameDrawsTheGamePicture) {
    Scene_GameMain& game = Play();
    game.CrystalCount = 3;
    for (int i = 0; i < 3; ++i) {
        game.CrystalTable[i].X = game.ScrollX + 100 + i * 100;
        game.CrystalTable[i].Y = game.ScrollY + 100;
        game.CrystalTable[i].State = i == 1 ? 0 : 1;  // the middle one is taken
    }
    // The scene on top ends: the playing scene draws its own frames.
    Manager().ReturnScene();
    Draw();
    ASSERT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    SvDIB map;
    MapOnly(map, game);
    const Rgb crystal = CrystalBody(game.WalkPhase % 4);
    EXPECT_EQ(Ref(crystal), At(100, 100));
    EXPECT_EQ(At(map, 200, 100), At(200, 100));
    EXPECT_EQ(Ref(crystal), At(300, 100));
    std::vector<Box> boxes = TopLayers();
    boxes.insert(boxes.end(), {{269, 270, 285, 286}, {84, 84, 116, 116}, {284, 84, 316, 116}});
    EXPECT_EQ(0, DifferOutside(map, Back(), boxes));
    EXPECT_EQ(32, Back().GetBitCount());
}

TEST_F(GameDraw, CrystalsAnimateOverFourFrames) {
    Scene_GameMain& game = Play();
    game.CrystalCount = 1;
    game.CrystalTable[0].State = 1;
    game.CrystalTable[0].X = game.ScrollX + 400;
    game.CrystalTable[0].Y = game.ScrollY + 100;
    const int frames[] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    for (int phase = 0; phase < 12; ++phase) {
        game.WalkPhase = phase;
        Draw();
        EXPECT_EQ(Ref(CrystalBody(frames[phase])), At(400, 100)) << phase;
        EXPECT_EQ(Ref(CrystalBody(frames[phase])), At(385, 85)) << phase;
    }
    // State other than 1 is a taken crystal.
    game.CrystalTable[0].State = 2;
    Draw();
    SvDIB map;
    MapOnly(map, game);
    EXPECT_EQ(At(map, 400, 100), At(400, 100));
}

}  // namespace
