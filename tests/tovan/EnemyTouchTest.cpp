// tovan's enemies, items and crystals: their movement over a small fixture
// map whose cells are set directly, their touches with the player, and
// where they are drawn.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "TovanPictures.h"
#include "tovan/TPalette.h"

namespace {

// The chip number is what a map cell holds; its type comes from ChipTypeTable. SetUp gives these
// two chips a type equal to their number, so the expected 1 in the probe tests is a type, not a
// cell value.
constexpr int kWallChip = 1;
constexpr int kSpikeChip = 5;

// Pixel centre of chip c.
constexpr int C(int c) { return c * 32 + 16; }

// Gives the tests a map and enemy, item and crystal rows written straight into the form.
// UpdateEnemies, CheckTouch and the Draw methods are called by hand, so movement, touches and
// drawing can be tested apart from one another.
class Enemies : public tovantest::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // Chips other than the two set below have to be type 0, or a stray cell could act as a
        // floor or a wall.
        form->ChipTypeTable.fill(0);
        form->ChipTypeTable[kWallChip] = 1;
        form->ChipTypeTable[kSpikeChip] = 5;
        // The counters are int because a std::uint8_t would wrap from 255 to 0 and never end the
        // loop; the cast is made only at the call.
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < 256; ++r) form->GW1->SetMapCell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), 0);
        // A floor at row 5 that ends after column 3; below its edge a spike
        // at (4, 7) on a floor at row 8.
        for (int c = 0; c <= 3; ++c) Cell(c, 5, kWallChip);
        Cell(4, 7, kSpikeChip);
        for (int c = 0; c <= 10; ++c) Cell(c, 8, kWallChip);
        // A long floor at row 12 for the skeleton.
        for (int c = 20; c <= 40; ++c) Cell(c, 12, kWallChip);
        // A shaft for the spider: a wall at (50, 52); a wall for a walker.
        Cell(50, 52, kWallChip);
        // This cell begins at x = 1152 and stands on the long floor. A slime at 1148 with speed 4
        // would step exactly into it, so it turns without moving.
        Cell(36, 11, kWallChip);
        Player(0, 0);
    }
    void Cell(int c, int r, int chip) {
        form->GW1->SetMapCell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), chip);
    }
    // The player's point (ScrollX + 300, ScrollY + 302) put at (x, y).
    void Player(int x, int y) {
        // The player has no world position of its own here. It stays at a fixed screen point and
        // the view moves, so placing it at x means scrolling to x - ScreenX.
        form->ScrollX = x - form->ScreenX;
        form->ScrollY = y - form->ScreenY;
    }
    // Fills the next existing row and does not grow the table, so a returned reference stays
    // usable when later calls add more enemies. Setting EnemyCount back to 0 makes the next call
    // reuse row 0.
    TEnemyRow& Enemy(int type, const std::string& script, int speed, int x, int y) {
        TEnemyRow& e = form->Enemies[static_cast<std::size_t>(form->EnemyCount++)];
        // A reused row still holds the Wait, AccelX and AccelY of the case before it, so it is
        // cleared before the fields are set.
        e = TEnemyRow{};
        e.Type = type;
        e.EnemyActScript = script;
        e.Speed = speed;
        e.X = x;
        e.Y = y;
        // Enemies with 0 or -1 here do not move, so a fresh one has to start at 1.
        e.ActiveCount = 1;
        return e;
    }
    // Visible 1 is an ordinary item waiting to be taken; taking it sets 0 and raises Flag[flag]. A
    // script entry runs for the event only if its name is longer than one character.
    TItemRow& Item(int kind, int x, int y, int flag, const std::string& event = "") {
        TItemRow& t = form->Items[static_cast<std::size_t>(form->ItemCount++)];
        t = TItemRow{};
        t.Kind = kind;
        t.X = x;
        t.Y = y;
        t.Visible = 1;
        t.FlagNumber = flag;
        t.EventName = event;
        return t;
    }
    TCrystalRow& Crystal(int cx, int cy, const std::string& event) {
        TCrystalRow& c = form->Crystals[static_cast<std::size_t>(form->CrystalCount++)];
        // State 1 means not yet collected. The position is given as a cell because a collected
        // crystal is recorded by its column and row.
        c = TCrystalRow{C(cx), C(cy), 1, event};
        return c;
    }
    // Runs enemy movement alone. The player neither moves nor is touched, however many frames
    // pass.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) form->UpdateEnemies();
    }
};

// --- Movement ---

TEST_F(Enemies, MovementByTypeAndScript) {
    // One enemy, where the player stands, how many frames run, and the state expected afterwards.
    struct Case {
        const char* what;
        int type;
        // The meaning depends on the type: +X or -X is a walking direction, +Y or -Y the spider's,
        // column-row the chaser's home, and for types 9 and 10 a path of digits laid out as on a
        // numeric keypad, with 6 right, 4 left, 9 up-right and 3 down-right.
        const char* script;
        int speed, x, y;
        int playerX, playerY;
        // The skeleton shows why the count matters. In frame 1 it turns, walks 4 pixels and sets
        // Wait to 10, frames 2 to 11 count that down, and frame 12 walks again, from 796 to 792.
        int frames;
        // At the floor's edge a slime at 124 would step to 128, which is column 4 with no floor,
        // so it turns and stays at 124. The spider goes from 1616 to 1644 in seven steps; an
        // eighth would put the point 16 below it at 1664, where the wall begins, so it only turns.
        int endX, endY;
        const char* endScript;
        int active, wait;
        std::vector<std::string> sounds;
    };
    // A path digit moves to the end of the script once at least 16 pixels are covered. With "64"
    // at speed 3 that takes six frames and 18 pixels, and the seventh goes back 3, giving 3015 and
    // "46". With "60" at speed 4 the script becomes "06" after four frames, and the leading 0 then
    // stops the enemy and sets ActiveCount to 0. The bubble falls 84 pixels in 21 frames to 228,
    // just inside the spike's row, which begins at 224.
    const Case cases[] = {
        {"slime at the floor's edge turns", 1, "+X", 4, 124, C(4), 0, 0, 1, 124, C(4), "-X", 1, 0, {}},
        {"slime walks on its floor", 1, "-X", 4, 124, C(4), 0, 0, 5, 104, C(4), "-X", 1, 0, {}},
        {"slime walks into a wall and turns", 1, "+X", 4, 1148, C(11), 0, 0, 1, 1148, C(11), "-X", 1, 0, {}},
        {"a script other than +X walks as -X", 1, "?", 4, 124, C(4), 0, 0, 1, 120, C(4), "?", 1, 0, {}},
        {"bubble walks off its ledge", 7, "+X", 4, 124, C(4), 0, 0, 1, 128, C(4), "+X", 1, 0, {}},
        {"bubble falls s a frame", 7, "+X", 4, 124, C(4), 0, 0, 11, 128, C(4) + 40, "+X", 1, 0, {}},
        {"bubble bursts on the spike", 7, "+X", 4, 124, C(4), 0, 0, 30, 128, 228, "+X", 0, 0, {"miss.wav"}},
        {"path 66 moves right for ever", 9, "66", 4, 3000, 3000, 0, 0, 100, 3400, 3000, "66", 1, 0, {}},
        {"path 60 moves 16 and stops", 9, "60", 4, 3000, 3000, 0, 0, 10, 3016, 3000, "06", 0, 0, {}},
        {"path 93 up-right then down-right", 10, "93", 8, 3000, 3000, 0, 0, 4, 3032, 3000, "93", 1, 0, {}},
        {"path speed 3 turns at 18", 9, "64", 3, 3000, 3000, 0, 0, 7, 3015, 3000, "46", 1, 0, {}},
        {"path 5 stays", 9, "5", 4, 3000, 3000, 0, 0, 9, 3000, 3000, "5", 1, 0, {}},
        {"path not a digit stops", 9, "x6", 4, 3000, 3000, 0, 0, 3, 3000, 3000, "x6", 0, 0, {}},
        {"path without script stops", 10, "", 4, 3000, 3000, 0, 0, 1, 3000, 3000, "", 0, 0, {}},
        {"skeleton turns, walks and waits", 3, "+X", 4, 800, C(11), 700, C(11), 1, 796, C(11), "-X", 1, 10, {}},
        {"skeleton waits 10 frames", 3, "+X", 4, 800, C(11), 700, C(11), 11, 796, C(11), "-X", 1, 0, {}},
        {"skeleton walks again", 3, "+X", 4, 800, C(11), 700, C(11), 12, 792, C(11), "-X", 1, 0, {}},
        {"skeleton does not see a player 250 away", 3, "+X", 4, 800, C(11), 550, C(11), 1, 804, C(11), "+X", 1, 0, {}},
        {"skeleton does not see a player 20 higher", 3, "+X", 4, 800, C(11), 700, C(11) - 20, 1, 804, C(11), "+X", 1,
         0, {}},
        {"skeleton facing the player", 3, "-X", 4, 800, C(11), 700, C(11), 1, 796, C(11), "-X", 1, 0, {}},
        {"chaser 200 away flies home and rests", 8, "20-9", 4, 500, 300, 300, 300, 200, C(20), C(9), "20-9", 1, 0, {}},
        {"chaser home not column-row", 8, "3", 2, 1000, 1000, 3000, 3000, 2000, C(3), C(0), "3", 1, 0, {}},
        {"spider goes down to the wall and turns", 2, "+Y", 4, C(50), C(50), 0, 0, 8, C(50), 1644, "-Y", 1, 0, {}},
        {"spider without direction hangs", 2, "Y", 4, C(50), C(50), 0, 0, 5, C(50), C(50), "Y", 1, 0, {}},
        {"mok stands", 6, "+X", 4, 124, C(4), 0, 0, 5, 124, C(4), "+X", 1, 0, {}},
        {"a waiting platform stands", 10, "6", 2, 3000, 3000, 0, 0, 10, 3000, 3000, "6", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again at row 0; without this the enemies of earlier cases would go on
        // moving and could add their own sounds.
        form->EnemyCount = 0;
        sounds.Clear();
        Player(c.playerX, c.playerY);
        TEnemyRow& e = Enemy(c.type, c.script, c.speed, c.x, c.y);
        // A non-zero AccelY marks a platform as waiting for its rider. The case table has no
        // column for it, so this case is picked by its text, and changing that text would drop the
        // setting.
        if (std::string(c.what) == "a waiting platform stands") e.AccelY = 1;
        Frames(c.frames);
        EXPECT_EQ(e.X, c.endX);
        EXPECT_EQ(e.Y, c.endY);
        EXPECT_EQ(e.EnemyActScript, c.endScript);
        EXPECT_EQ(e.ActiveCount, c.active);
        EXPECT_EQ(e.Wait, c.wait);
        EXPECT_EQ(SoundFiles(), c.sounds);
    }
}

// The chaser starts 190 pixels from the player. The table above has one at 200 that flies home
// instead, so the limit lies between the two.
TEST_F(Enemies, AChaserNearThePlayerLeansTowardItAndSpeedsUpToS) {
    Player(300, 300);
    TEnemyRow& e = Enemy(8, "0-0", 4, 490, 300);
    Frames(10);
    // Acceleration -1 .. -10 moves 0, 1, 1, 2, 2, 3, 3, 4 and then s.
    EXPECT_EQ(e.X, 466);
    // The acceleration grows by 1 a frame, and the expected steps fit half of it cut to whole
    // pixels and held at the speed. Ten frames give 16 + 4 + 4 = 24 pixels, from 490 to 466.
    EXPECT_EQ(e.AccelX, -10);
    Frames(10);
    EXPECT_EQ(e.AccelX, -16);  // at most 4 s
    // The step was already at its limit of 4, so ten more frames add exactly 40 pixels while the
    // acceleration stops at -16.
    EXPECT_EQ(e.X, 426);
}

// A Wait of 3 uses up three whole frames. It reaches 0 in the third, but the enemy moves only in
// the fourth.
TEST_F(Enemies, WaitingAndInactiveEnemiesDoNotMove) {
    TEnemyRow& waiting = Enemy(9, "6", 4, 3000, 3000);
    waiting.Wait = 3;
    TEnemyRow& off = Enemy(9, "6", 4, 3000, 3100);
    off.ActiveCount = 0;
    TEnemyRow& below = Enemy(9, "6", 4, 3000, 3200);
    // -1 differs from 0 in drawing only: EnemyDrawing expects such an enemy to be shown, although
    // it stands still.
    below.ActiveCount = -1;
    Frames(3);
    EXPECT_EQ(waiting.X, 3000);
    EXPECT_EQ(waiting.Wait, 0);
    Frames(1);
    EXPECT_EQ(waiting.X, 3004);
    EXPECT_EQ(off.X, 3000);
    EXPECT_EQ(below.X, 3000);
}

// Integer division cuts toward zero, so pixels -31 to 31 fall in cell 0, twice the usual width.
// Cell numbers then wrap at 256, which makes -1 the last cell and 256 the first.
TEST_F(Enemies, ProbesTruncateTowardZeroAndWrapAroundTheMap) {
    Cell(0, 0, kWallChip);
    Cell(255, 255, kWallChip);
    EXPECT_EQ(form->ChipTypeAt(31, 31), 1);
    EXPECT_EQ(form->ChipTypeAt(-31, -31), 1);  // -31 div 32 is 0
    EXPECT_EQ(form->ChipTypeAt(-32, -32), 1);  // cell -1: 255
    EXPECT_EQ(form->ChipTypeAt(256 * 32, 256 * 32 + 5), 1);
    EXPECT_EQ(form->ChipTypeAt(32, 0), 0);
    // Cells that are no chip number are type 0.
    Cell(7, 7, 300);
    // The map can hold numbers that are no index into the 256 chip types, so the lookup has to
    // check the range on both sides before reading the table.
    Cell(8, 7, -1);
    EXPECT_EQ(form->ChipTypeAt(C(7), C(7)), 0);
    EXPECT_EQ(form->ChipTypeAt(C(8), C(7)), 0);
}

// There are no expectations: the test passes by running to its end. Signed overflow is undefined
// in C++, so sums on positions, speeds and distances must be made to wrap explicitly; a build with
// an overflow sanitizer would report one that does not.
TEST_F(Enemies, HugeSpeedsAndPositionsWrapInsteadOfOverflowing) {
    // The margins keep the helper's own subtraction in range: INT_MIN + 400 - 302 is still INT_MIN
    // + 98.
    Player(INT_MAX - 300, INT_MIN + 400);
    for (int type : {1, 2, 3, 7, 8, 9, 10}) {
        Enemy(type, type == 2 ? "+Y" : "+X", INT_MAX, INT_MAX, INT_MIN);
        // The leading 9 is a digit the path types 9 and 10 follow; the "+X" of the line above is
        // no digit and stops them at once.
        Enemy(type, type == 2 ? "-Y" : "9-", INT_MIN, INT_MIN, INT_MAX);
    }
    // Set directly, so that the touches and the drawing also work from a view at the very end of
    // the range.
    form->ScrollX = INT_MAX;
    form->ScrollY = INT_MAX;
    Frames(40);
    form->CheckTouch();
    form->DrawStageLines();
}

// --- Touches ---

TEST_F(Enemies, AnItemTouchesAt24ButNot25) {
    Player(300, 302);  // touch point (300, 313)
    struct Case {
        int dx, dy;
        bool taken;
    };
    // The distance is cut to a whole number before it is compared with 24. (18, 17) is the root of
    // 613, about 24.76, and is taken; (18, 18) is the root of 648, about 25.46, and is not.
    const Case cases[] = {{24, 0, true}, {25, 0, false}, {-24, 0, true}, {0, -25, false},
                          {18, 17, true},  // 24.76 is 24
                          {18, 18, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        form->ItemCount = 0;
        // The flag stays raised after a case that takes the item, so it is lowered before the next
        // one.
        form->Flag[7] = 0;
        sounds.Clear();
        TItemRow& t = Item(1, 300 + c.dx, 313 + c.dy, 7);
        form->CheckTouch();
        EXPECT_EQ(t.Visible, c.taken ? 0 : 1);
        EXPECT_EQ(form->Flag[7], c.taken ? 1 : 0);
        EXPECT_EQ(SoundFiles(), c.taken ? std::vector<std::string>{"puu1.wav"} : std::vector<std::string>{});
    }
}

// The rows are searched in order and one item at most is taken in a call. The fence of kind 3 is
// passed over without ending the search, so the hidden item behind it is taken first and the third
// only in the next call.
TEST_F(Enemies, ItemsOneAFrameKindsAndTheirFlags) {
    Scripts("SCRIPT_EV=UPFLAG,30\r\nSCRIPT_X=UPFLAG,31\r\n");
    Player(300, 302);
    // Taking an item sets Flag[0] to 0. It starts at 5 so that the change can be seen.
    form->Flag[0] = 5;
    TItemRow& fence = Item(3, 300, 313, 8);         // kind 3 is never taken
    TItemRow& hidden = Item(0, 300, 313, 9, "EV");  // taken silently
    TItemRow& second = Item(1, 300, 313, 10);
    form->CheckTouch();
    EXPECT_EQ(fence.Visible, 1);
    EXPECT_EQ(hidden.Visible, 0);
    EXPECT_EQ(second.Visible, 1);
    EXPECT_EQ(form->Flag[9], 1);
    EXPECT_EQ(form->Flag[0], 0);
    EXPECT_EQ(form->Flag[30], 1);
    EXPECT_TRUE(sounds.Names().empty());
    form->CheckTouch();
    EXPECT_EQ(second.Visible, 0);
    EXPECT_EQ(form->Flag[10], 1);

    // An event name of one character runs nothing.
    form->ItemCount = 0;
    Item(1, 300, 313, 11, "X");
    form->CheckTouch();
    // SCRIPT_X does exist in the realm file, so the flag stays 0 because of the name's length and
    // not for want of an entry.
    EXPECT_EQ(form->Flag[31], 0);
}

TEST_F(Enemies, AnItemFlagOutsideTheTableRaisesNothing) {
    Player(300, 302);
    form->Flag[0] = 5;
    // The whole table is copied and compared afterwards, so a write to any wrong flag is noticed,
    // not only one to a chosen few.
    const auto before = form->Flag;
    TItemRow& t = Item(1, 300, 313, 950);
    form->CheckTouch();
    // A flag number out of range does not keep the item from being taken; only the raising of the
    // flag is left out.
    EXPECT_EQ(t.Visible, 0);
    auto expected = before;
    expected[0] = 0;
    EXPECT_EQ(form->Flag, expected);
    form->ItemCount = 0;
    Item(1, 300, 313, -1);
    form->Flag[0] = 5;
    form->CheckTouch();
    EXPECT_EQ(form->Flag, expected);
}

// A hit throws the player away from the enemy: one on the left gives SpeedX 9, one on the right or
// exactly on the player gives -9. A mok only knocks back, while the slime, bubble and fire also
// take one life and start 40 frames of invincibility. The mok and the slime turn round; the bubble
// and the fire keep their script.
TEST_F(Enemies, EnemyTouches) {
    struct Case {
        const char* what;
        int type;
        const char* script;
        int dx;  // from the player's point
        int invincible, speedY, jumpState;
        // expected
        std::vector<std::string> sounds;
        int speedX, endSpeedY, endJump, life, endInvincible;
        const char* endScript;
    };
    const Case cases[] = {
        {"a mok on the left knocks back", 6, "+X", -10, 0, 0, 0, {"kick.wav"}, 9, -10, 3, 3, 0, "-X"},
        {"a mok on the right knocks back", 6, "-X", 10, 0, 0, 0, {"kick.wav"}, -9, -10, 3, 3, 0, "+X"},
        {"a slime hurts", 1, "+X", 0, 0, 0, 0, {"stab1.wav"}, -9, -10, 3, 2, 40, "-X"},
        {"a bubble hurts and keeps its way", 7, "+X", 5, 0, 0, 0, {"stab1.wav"}, -9, -10, 3, 2, 40, "+X"},
        {"a fire with another script", 9, "66", -5, 0, 0, 0, {"stab1.wav"}, 9, -10, 3, 2, 40, "66"},
        {"an invincible player is not hit", 1, "+X", 0, 1, 5, 1, {}, 0, 5, 1, 3, 1, "+X"},
        {"a platform while rising does nothing", 10, "6", 0, 0, -5, 1, {}, 0, -5, 1, 3, 0, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->EnemyCount = 0;
        sounds.Clear();
        Player(300, 302);
        // Earlier cases cost a life, so it is filled up again for each one.
        form->Life() = 3;
        form->MaxLife() = 3;
        form->SpeedX = 0;
        form->SpeedY = c.speedY;
        form->JumpState = c.jumpState;
        form->InvincibleTimer = c.invincible;
        TEnemyRow& e = Enemy(c.type, c.script, 4, 300 + c.dx, 313);
        // The first enemy touched ends the check: a slime behind it is not met.
        Enemy(1, "+X", 4, 300, 313);
        // Even a touch without effect ends the check. With the rising platform the player is not
        // invincible, yet the slime in the next row leaves the life at 3.
        form->CheckTouch();
        EXPECT_EQ(SoundFiles(), c.sounds);
        EXPECT_EQ(form->SpeedX, c.speedX);
        EXPECT_EQ(form->SpeedY, c.endSpeedY);
        EXPECT_EQ(form->JumpState, c.endJump);
        EXPECT_EQ(form->Life(), c.life);
        EXPECT_EQ(form->InvincibleTimer, c.endInvincible);
        EXPECT_EQ(e.EnemyActScript, c.endScript);
    }
}

// Covers the whole course of a riding platform: loaded as waiting, still without a rider, released
// by the landing, then moving along its path.
TEST_F(Enemies, APlatformMadeFromType11StandsUntilRiddenThenCarriesEvenAnInvinciblePlayer) {
    // The enemy comes from a stage file rather than from Enemy(), because loading is what turns
    // type 11 into a waiting platform.
    Write("STAD1001.dat", "ENEMY,11,100,100,66,1,2\r\n");
    form->LoadStage(1001);
    ASSERT_EQ(form->EnemyCount, 1);
    TEnemyRow& p = form->Enemies[0];
    Frames(10);
    // The path "66" would have moved it by now, so standing still shows that the waiting mark was
    // set.
    EXPECT_EQ(p.X, C(100));
    // The player comes down on it while invincible.
    Player(C(100) + 10, C(100) - 20);
    form->InvincibleTimer = 30;
    form->SpeedX = 5;
    // The player has to be coming down. With SpeedY at -5 the same touch does nothing, as
    // EnemyTouches shows.
    form->SpeedY = 4;
    form->JumpState = 1;
    form->FallCount = 7;
    form->CheckTouch();
    // Clearing the waiting mark is what lets the platform move in the frames below.
    EXPECT_EQ(p.AccelY, 0);
    EXPECT_EQ(form->SpeedY, 0);
    EXPECT_EQ(form->SpeedX, 0);
    EXPECT_EQ(form->FallCount, 0);
    EXPECT_EQ(form->JumpState, 2);
    // Landing also puts the player in place: its point goes 32 above the platform's centre, here
    // 3216 - 32 = 3184, and its x, 10 pixels off before, goes to the centre.
    EXPECT_EQ(form->ScrollY, C(100) - 302 - 32);
    EXPECT_EQ(form->ScrollX, C(100) - 300);
    EXPECT_EQ(form->Life(), 0);  // untouched
    EXPECT_TRUE(sounds.Names().empty());
    Frames(3);
    // Three frames at 2 pixels each.
    EXPECT_EQ(p.X, C(100) + 6);
}

// Unlike items, crystals have no limit of one a frame. The touch point (304, 320) lies 16 pixels
// from the centres of both cells, (304, 304) and (304, 336), while the third crystal is 96 pixels
// to the side.
TEST_F(Enemies, TwoCrystalsInOneFrameAreBothRecordedAndBothEventsRun) {
    Scripts("SCRIPT_AA=UPFLAG,20\r\nSCRIPT_BB=UPFLAG,21\r\nSCRIPT_B=UPFLAG,22\r\n");
    Player(304, 309);  // touch point (304, 320)
    TCrystalRow& a = Crystal(9, 9, "AA");
    TCrystalRow& b = Crystal(9, 10, "BB");
    TCrystalRow& far = Crystal(12, 9, "AA");
    form->CheckTouch();
    EXPECT_EQ(a.State, 0);
    EXPECT_EQ(b.State, 0);
    EXPECT_EQ(far.State, 1);
    // A record is made of realm, stage, column and row, so the same cell in another stage is a
    // different crystal. Realm 10 and stage 1001 come from FormFixture.
    EXPECT_EQ(form->CrystalRecord.Lines(), (std::vector<std::string>{"c10-1001-9-9=OK", "c10-1001-9-10=OK"}));
    EXPECT_EQ(form->Flag[20], 1);
    EXPECT_EQ(form->Flag[21], 1);
    EXPECT_EQ(SoundFiles(), (std::vector<std::string>{"ki.wav", "ki.wav"}));
    // An event name of one character runs nothing.
    form->CrystalRecord.Clear();
    // Puts the first crystal back by hand. Taking it again also restores its line in the record
    // just cleared, which the stage load below depends on.
    a.State = 1;
    a.EventName = "B";
    form->CheckTouch();
    EXPECT_EQ(a.State, 0);
    EXPECT_EQ(form->Flag[22], 0);
    // Taken once, they do not come back however the stage writes them.
    form->CrystalRecord.Add("c10-1001-9-10=OK");
    // The second crystal is written with leading zeros although its record says 9-10. It is still
    // left out, so cells are compared as numbers and not as the text of the stage file.
    Write("STAD1001.dat", "CRYSTAL,9,9,A\r\nCRYSTAL,09,010,B\r\nCRYSTAL,12,9,A\r\n");
    form->LoadStage(1001);
    ASSERT_EQ(form->CrystalCount, 1);
    EXPECT_EQ(form->Crystals[0].X, C(12));
}

// Taking an item does not end the call, nor does meeting an enemy. The order of the sounds fixes
// the order of the three checks: items, enemies, crystals.
TEST_F(Enemies, OneFrameTakesAnItemMeetsAnEnemyAndCollectsACrystal) {
    Player(300, 302);
    TItemRow& t = Item(1, 300, 313, 5);
    Enemy(6, "+X", 4, 300, 313);
    // Written directly because Crystal() can only place one at a cell's centre, and (300, 313) is
    // none.
    form->Crystals[0] = TCrystalRow{300, 313, 1, ""};
    form->CrystalCount = 1;
    form->CheckTouch();
    EXPECT_EQ(t.Visible, 0);
    EXPECT_EQ(form->JumpState, 3);
    EXPECT_EQ(form->Crystals[0].State, 0);
    EXPECT_EQ(SoundFiles(), (std::vector<std::string>{"puu1.wav", "kick.wav", "ki.wav"}));
}

// --- Drawing ---

class EnemyDrawing : public Enemies {
protected:
    void SetUp() override {
        Enemies::SetUp();
        form->GW1->SetDizLevel(0);
        // The tests read 0 as nothing drawn. The pictures below use colours from 20 up, so none of
        // them can be mistaken for the background.
        form->GW1->Color = 0;
        // Series of one colour a picture: 16 x 16 with a clear border.
        Series("slime", {20, 40});
        Series("sk-t", {60, 61});
        Series("KEYA", {100});
        Series("hide", {110});
        Series("gem", {120});
        Series("CRY", {130, 131, 132, 133});
        Series("kumo", {140, 141});
        Series("", {150});
        // A tall head, so that the body drawn after it covers its middle.
        Square("sk-h001.bmp", 16, 80, 70);
        Square("sk-h002.bmp", 16, 80, 71);
        // The three offsets differ and are not 0. Leaving one out would shift a 16-pixel picture
        // by at least 10, away from the point where its colour is read.
        form->ScrollX = 100;
        form->ScrollY = 50;
        form->LookDown = 10;
    }
    void Square(const std::string& file, int w, int h, std::uint8_t colour) {
        tovantest::Picture p(w, h, 0);
        // The picture carries the window's own colours, so the number painted into it can be read
        // back unchanged from the screen.
        const TPalette palette = BuildWindowPalette();
        for (int i = 0; i < 256; ++i) p.colours[i] = {palette[i].Red, palette[i].Green, palette[i].Blue};
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) p.At(x, y) = colour;
        Write(file, tovantest::BmpBytes(p));
    }
    // The files are numbered from 001. The fixed "00" before the number allows at most nine
    // pictures in a series.
    void Series(const std::string& name, const std::vector<std::uint8_t>& colours) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            Square(name + "00" + std::to_string(i + 1) + ".bmp", 16, 16, colours[i]);
        }
    }
    // The picture composed from this frame's reservations.
    void Compose() { form->GW1->ComposeFrame(); }
    // The screen is one byte a pixel in rows of 640, and the byte is a palette index rather than a
    // colour value.
    std::uint8_t At(int x, int y) const { return form->GW1->Screen()[static_cast<std::size_t>(y) * 640 + x]; }
};

TEST_F(EnemyDrawing, EnemiesShowTheirPictureWhereTheViewIs) {
    // World (400, 300) is screen (300, 240) with the view at (100, 50 + 10).
    Enemy(1, "+X", 4, 400, 300);
    Enemy(1, "-X", 4, 440, 300);
    Enemy(3, "+X", 4, 480, 300);
    Enemy(2, "+Y", 4, 520, 300);
    Enemy(1, "+X", 4, 560, 300).ActiveCount = 0;
    Enemy(1, "+X", 4, 600, 300).ActiveCount = -1;  // drawn, though it neither moves nor touches
    Enemy(42, "", 4, 640, 300);
    form->WalkPhase = 3;
    form->DrawEnemies();
    Compose();
    // The text after << is evaluated only when the expectation fails, and then there is a first
    // box to read.
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
    EXPECT_EQ(At(300, 240), 40);  // facing right: picture 2
    EXPECT_EQ(At(340, 240), 20);
    EXPECT_EQ(At(380, 240), 61);        // the body over the head's middle
    EXPECT_EQ(At(380, 240 - 32), 71);   // the head 32 above
    EXPECT_EQ(At(420, 240), 141);       // walk phase 3: picture 2
    EXPECT_EQ(At(460, 240), 0);
    EXPECT_EQ(At(500, 240), 40);
    EXPECT_EQ(At(540, 240), 150);       // an unknown type: the unnamed series
}

TEST_F(EnemyDrawing, ItemsAndCrystalsAndTheirPriorities) {
    Item(1, 400, 300, 1);
    Item(0, 440, 300, 1);                     // hidden outside the debug play
    // A picture name set on the item replaces the picture its kind would choose.
    Item(2, 480, 300, 1).PictureName = "gem";
    Item(1, 520, 300, 1).Visible = 2;         // drawn on top
    Item(1, 560, 300, 1).Visible = 0;
    Enemy(1, "+X", 4, 400, 300);              // priority 128 over the item
    Enemy(1, "+X", 4, 520, 300);
    form->Crystals[0] = TCrystalRow{600, 300, 1, ""};
    form->Crystals[1] = TCrystalRow{640, 300, 0, ""};  // taken
    form->CrystalCount = 2;
    // Phase 3 shows the spider's second picture and phase 6 the crystal's third, which fits one
    // picture for every three phases.
    form->WalkPhase = 6;
    // The items are reserved before the enemies, yet the one with Visible 2 ends above the slime
    // at the same place. What covers what is settled by priority when the frame is composed, not
    // by the order of these calls.
    form->DrawItems();
    form->DrawEnemies();
    form->DrawCrystals();
    Compose();
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
    EXPECT_EQ(At(300, 240), 40);
    EXPECT_EQ(At(340, 240), 0);
    EXPECT_EQ(At(380, 240), 120);
    EXPECT_EQ(At(420, 240), 100);
    EXPECT_EQ(At(460, 240), 0);
    EXPECT_EQ(At(500, 240), 132);  // walk phase 6: picture 3
    EXPECT_EQ(At(540, 240), 0);

    // Only the debug switch changes and only the items are drawn again, so the hidden item
    // appearing now is due to the switch alone.
    form->DebugPlay = true;
    form->DrawItems();
    Compose();
    EXPECT_EQ(At(340, 240), 110);
}

}  // namespace
