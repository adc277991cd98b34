// The frame's play: Check (counters, play time, the warp fade) and Update
// (input, the pause key, the player's movement through the chip map and
// what its chips do, the action key, looking down, the end of the game when
// life runs out).
//
// The player's point P is (ScrollX + 300, ScrollY + 302); standing, P lies
// 32 pixels above the top of the floor chip. Every probe is one chip of the
// application's map (ChipAt: truncating division, a negative column or row
// wraps to the far side). Scroll, speeds and counters wrap as 32-bit
// registers do, so a value a script or a save put there never overflows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ChipRules.h"
#include "Scene_GameMain.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvJoyStick.h"
#include "engine/SvTextReader.h"
#include "platform/sound/Sound.h"
#include "platform/window/KeyState.h"

namespace {

using int32 = std::int32_t;

using gameplay::WrapAdd;
using gameplay::WrapNeg;

// Input bits: the held half and the newly pressed half.
constexpr int Held(int bit) { return bit << 16; }
constexpr int kHeldRight = Held(SvJoyStick::kRight);
constexpr int kHeldLeft = Held(SvJoyStick::kLeft);
constexpr int kHeldDown = Held(SvJoyStick::kDown);
constexpr int kHeldUp = Held(SvJoyStick::kUp);
constexpr int kHeldJump = Held(SvJoyStick::kButtonA);
constexpr int kHeldDebug = Held(SvJoyStick::kButton4);  // Ctrl, or joystick button 4
constexpr int kPressedAction = SvJoyStick::kUp;

constexpr int kPlayTimeWrap = 10000;  // F741 counts frames up to here
constexpr int32 kAnimWrap = 65536;
constexpr int32 kWorldPixels = 8192;  // 256 chips of 32
constexpr int32 kDebugStep = 16;
constexpr int32 kMaxSpeedX = 12;
constexpr int32 kMaxFallSpeed = 15;
constexpr int32 kLookDownStep = 6;
constexpr int32 kLookDownGrowLimit = 128;  // it grows from here to 132 last
constexpr int32 kSpikeHarm = 50;           // frames without harm after a spike
constexpr int32 kSearchPause = 5;          // ... after a search
constexpr int32 kHealPause = 9;            // ... after healing
constexpr int kWordPauseGame = 15;

void PlaySoundOf(const char* name) { sndPlaySoundA(GetMyApp().MaterialPath(name), SND_ASYNC); }

// The realm table's text under "<kind><column>_<row>"; a key without an
// entry gives the empty text (and is not added to the table).
const std::string& RealmText(const char* kind, int column, int row) {
    static const std::string empty;
    char key[64];
    std::snprintf(key, sizeof key, "%s%d_%d", kind, column, row);
    const AssignmentTable& table = GetMyApp().GetRealmTable();
    const auto it = table.find(key);
    return it == table.end() ? empty : it->second;
}

// The ScrollY that puts the player's head just below the ceiling over head
// height headY: its row (headY / 32, not wrapped) + 1, less 302, plus 11.
int32 BelowCeiling(int32 headY) { return gameplay::MulAdd32(headY / 32 + 1, 32, -302 + 11); }

}  // namespace

void Scene_GameMain::Check() {
    FrameCount = WrapAdd(FrameCount, 1);
    if (WarpMode != WARP_FADE) {
        AnimCount = WrapAdd(AnimCount, 1);
        if (AnimCount > kAnimWrap) AnimCount = 1;
        WalkPhase = (AnimCount / 6) % 12;
        if (WarpMode != WARP_FADED) {
            // Play time: F741 counts frames, each 10000 add one to F742,
            // which the result screen reads as hundreds of seconds
            // (F741 / 100 + F742 * 100). A count a script or a save set at or
            // past the end carries at once instead of running for ever.
            Flag[FLAG_PLAYTIME] = WrapAdd(Flag[FLAG_PLAYTIME], 1);
            if (Flag[FLAG_PLAYTIME] >= kPlayTimeWrap) {
                Flag[FLAG_PLAYTIME] = 0;
                Flag[FLAG_ROUTE] = WrapAdd(Flag[FLAG_ROUTE], 1);
            }
        }
    }
    // A warp's fade runs on while play stands still.
    StepWarpFade();
}

bool Scene_GameMain::CheckLife() {
    if (Life >= 1) return false;
    ChangeToGameOver();
    return true;
}

void Scene_GameMain::ChangeToGameOver() {
    // Only while this scene is the current one: a change posted while an
    // event, a search or a memo called in this frame runs above it would
    // delete that scene instead (its event never runs) and bring the game
    // over twice. CheckLife posts it in the first Update after the scene
    // above has ended.
    SvSceneManager* manager = GetManager();
    if (manager && manager->GetScene() == this) manager->ChangeScene(SCENE_GAMEOVER);
}

void Scene_GameMain::Update() {
    CMyApp& app = GetMyApp();
    SvSceneManager* manager = GetManager();

    // The input of this frame.
    const int input = app.GetKeyStick().Update();

    // The pause.
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
        Params[kWordPauseGame] = ToParam();
        if (manager) manager->CallSceneKeepNow(SCENE_PAUSE);
        return;
    }
    // The pause asked for the title.
    if (ReturnToTitle) {
        ReturnToTitle = 0;
        ReturnScene();
        return;
    }
    // Nothing moves during a warp's fade.
    if (WarpMode == WARP_FADE) return;

    // The debug scroll: the view moves, the player does not.
    if (DebugOnly && (input & kHeldDebug)) {
        if (input & kHeldUp) ScrollY = WrapAdd(ScrollY, -kDebugStep);
        if (input & kHeldDown) ScrollY = WrapAdd(ScrollY, kDebugStep);
        if (input & kHeldLeft) ScrollX = WrapAdd(ScrollX, -kDebugStep);
        if (input & kHeldRight) ScrollX = WrapAdd(ScrollX, kDebugStep);
        // Into the world's 0 to 8191, a view left of 0 to its far side.
        ScrollX %= kWorldPixels;
        if (ScrollX < 0) ScrollX += kWorldPixels;
        ScrollY %= kWorldPixels;
        if (ScrollY < 0) ScrollY += kWorldPixels;
        return;
    }

    // Harm is possible again once the timer has run out.
    if (InvincibleTimer > 0) --InvincibleTimer;

    // Life lost elsewhere (an event, the last frame), then what the
    // player touches.
    if (CheckLife()) return;
    if (CheckTouch()) return;

    // Floor spike, in the row of the feet.
    if (GetChipType(ChipAt(PlayerX(), WrapAdd(PlayerY(), 2 + FootProbe))) == gameplay::CHIP_FLOORSPIKE &&
        InvincibleTimer < 1) {
        PlaySoundOf("STAB2.wav");
        SpeedY = -10;
        JumpState = JUMP_LOCKED;
        Life = WrapAdd(Life, -1);
        InvincibleTimer = kSpikeHarm;
        if (Life < 1) {
            ChangeToGameOver();
            return;
        }
    }

    // The action key.
    if ((input & kPressedAction) && UseActionKey()) return;

    // Horizontal speed.
    if ((input & kHeldLeft) && JumpState != JUMP_LOCKED) {
        Direction = DIR_LEFT;
        if (SpeedX == 0) SpeedX = WrapAdd(-2, WrapNeg(Wind));
        SpeedX = WrapAdd(SpeedX, SpeedX < 0 ? -1 : -2);
        if (SpeedX < -kMaxSpeedX) SpeedX = -kMaxSpeedX;
    } else if ((input & kHeldRight) && JumpState != JUMP_LOCKED) {
        Direction = DIR_RIGHT;
        if (SpeedX == 0) SpeedX = WrapAdd(2, WrapNeg(Wind));
        SpeedX = WrapAdd(SpeedX, SpeedX < 1 ? 2 : 1);
        if (SpeedX > kMaxSpeedX) SpeedX = kMaxSpeedX;
    } else if (JumpState != JUMP_AIR && JumpState != JUMP_LOCKED) {
        // Friction brings the player to rest; it never turns it round.
        const int32 friction = OnIce ? 1 : 2;
        if (SpeedX > 0) SpeedX = SpeedX > friction ? SpeedX - friction : 0;
        else if (SpeedX < 0) SpeedX = SpeedX < -friction ? SpeedX + friction : 0;
    }

    // Horizontal move, unless the body runs into a wall.
    const int32 step = WrapAdd(SpeedX / 2, Wind);
    if (step != 0) {
        const int32 probeX = WrapAdd(WrapAdd(PlayerX(), step), step > 0 ? 16 : -16);
        if (GetChipType(ChipAt(probeX, PlayerY())) == gameplay::CHIP_WALL ||
            GetChipType(ChipAt(probeX, WrapAdd(PlayerY(), 21))) == gameplay::CHIP_WALL) {
            SpeedX /= 2;
        } else {
            ScrollX = WrapAdd(ScrollX, step);
        }
    }

    // Jump; letting the button go early gives a low jump.
    if (input & kHeldJump) {
        if (JumpState == JUMP_GROUND) {
            SpeedY = WrapAdd(WrapAdd(-15, WrapNeg(Flag[FLAG_JUMPBONUS])), -std::abs(SpeedX / 4));
            JumpState = JUMP_AIR;
            PlaySoundOf("puu1.wav");
        }
    } else if (JumpState == JUMP_LANDED) {
        JumpState = JUMP_GROUND;
    } else if (JumpState == JUMP_AIR && SpeedY < 0) {
        SpeedY /= 2;
    }

    // Vertical move.
    ScrollY = WrapAdd(ScrollY, SpeedY);

    // What lies above the head.
    if (HitCeiling()) return;

    // Floor, or falling.
    const int32 footY = WrapAdd(PlayerY(), 36);
    const int floorA = ChipAt(WrapAdd(PlayerX(), 6), footY);
    const int floorB = ChipAt(WrapAdd(PlayerX(), -6), footY);
    if ((GetChipType(floorA) == gameplay::CHIP_WALL || GetChipType(floorB) == gameplay::CHIP_WALL) && SpeedY >= 0) {
        SpeedY = 0;
        FallCount = 0;
        if (JumpState == JUMP_AIR || JumpState > JUMP_LANDED) JumpState = JUMP_LANDED;
        ScrollY = gameplay::MulAdd32(footY / 32, 32, -302 - 32);
        OnIce = floorA == IceChip || floorB == IceChip;
    } else {
        FallCount = WrapAdd(FallCount, 1);
        if (JumpState == JUMP_GROUND && FallCount > 4) JumpState = JUMP_AIR;
        SpeedY = WrapAdd(SpeedY, 1);
        if (SpeedY > kMaxFallSpeed) SpeedY = kMaxFallSpeed;
    }

    // Enemies and characters.
    UpdateEnemies();
    UpdateCharas();

    // Looking down.
    if (LookDown >= 1 && !(input & kHeldDown)) {
        LookDown = WrapAdd(LookDown, -kLookDownStep);
    } else if ((input & kHeldDown) && LookDown >= 0 && LookDown <= kLookDownGrowLimit && NoGrasses == 0 &&
               JumpState == JUMP_GROUND) {
        LookDown += kLookDownStep;
    }
}

bool Scene_GameMain::UseActionKey() {
    SvSceneManager* manager = GetManager();
    const int column = gameplay::ChipIndex(PlayerX());
    const int row = gameplay::ChipIndex(WrapAdd(PlayerY(), 18));
    const int chip = GetMyApp().GetChipMap().GetChip(column, row);
    bool searched = false;

    // A search spot starts its event at once, above this scene.
    const std::string& search = RealmText("SEARCH", column, row);
    if (!search.empty() && InvincibleTimer < 1) {
        StartEventScript(search);
        InvincibleTimer = kSearchPause;
        searched = true;
    }
    // A door warps, after the event its search started, if any.
    if (GetChipType(chip) == gameplay::CHIP_DOOR) {
        const std::string door = RealmText("DOOR", column, row);
        if (!door.empty()) {
            SvTextReader reader(door.c_str(), static_cast<int>(door.size()));
            DoWarp(reader, searched);
            return true;
        }
    }
    // A healing spot gives one life.
    if (GetChipType(chip) == gameplay::CHIP_HEALING && Life < MaxLife && InvincibleTimer < 1) {
        PlaySoundOf("ki.wav");
        Life = WrapAdd(Life, 1);
        if (Life > MaxLife) Life = MaxLife;
        InvincibleTimer = kHealPause;
    }
    // A memo is read at the height of the head.
    const int memoRow = gameplay::ChipIndex(WrapAdd(PlayerY(), -14));
    if (GetChipType(GetMyApp().GetChipMap().GetChip(column, memoRow)) == gameplay::CHIP_MEMO) {
        // The realm table's own text: it lives while the message runs.
        const std::string& memo = RealmText("MEMO", column, memoRow);
        if (!memo.empty()) {
            LookDown = 0;
            Params[0] = reinterpret_cast<SvSceneManager::Param>(memo.c_str());
            if (manager) manager->CallSceneKeepNow(SCENE_MESSAGE);
        }
    }
    return false;
}

bool Scene_GameMain::HitCeiling() {
    CChipMap& map = GetMyApp().GetChipMap();
    const int32 headY = WrapAdd(PlayerY(), -13);
    const int headRow = gameplay::ChipIndex(headY);

    // A breakable block struck from below breaks.
    const int headColumn = gameplay::ChipIndex(PlayerX());
    const int head = map.GetChip(headColumn, headRow);
    if (GetChipType(head) == gameplay::CHIP_WALL && head == DestroyChip && SpeedY < 0) {
        map.SetChip(headColumn, headRow, DestroyedChip);
        SpeedY /= 2;
        PlaySoundOf("STAB1.wav");
    }

    // A hidden block struck from below shows itself and stops the jump.
    const int32 rightX = WrapAdd(PlayerX(), 9);
    const int32 leftX = WrapAdd(PlayerX(), -9);
    const int right = ChipAt(rightX, headY);
    const int left = ChipAt(leftX, headY);
    bool struck = false;
    if (GetChipType(right) == gameplay::CHIP_HIDDEN && SpeedY < 0) {
        map.SetChip(gameplay::ChipIndex(rightX), headRow, HiddenChip);
        struck = true;
    } else if (GetChipType(left) == gameplay::CHIP_HIDDEN && SpeedY < 0) {
        map.SetChip(gameplay::ChipIndex(leftX), headRow, HiddenChip);
        struck = true;
    }
    if (struck) {
        SpeedY /= 8;
        ScrollY = BelowCeiling(headY);
        JumpState = JUMP_AIR;
        PlaySoundOf("kick.wav");
    }

    // Ceiling corners, by the chips as read before a hidden block showed
    // itself: the player slides round a corner with open space beside it,
    // else bounces off.
    const auto corner = [&](int chip, int32 side, int32 slide) {
        if (GetChipType(chip) != gameplay::CHIP_WALL || SpeedY >= 1) return;
        if (GetChipType(ChipAt(WrapAdd(PlayerX(), side), headY)) == gameplay::CHIP_OPEN) {
            ScrollX = WrapAdd(ScrollX, slide);
        } else {
            SpeedY = WrapNeg(SpeedY) / 3;
            ScrollY = BelowCeiling(headY);
            JumpState = JUMP_AIR;
            PlaySoundOf("kick.wav");
        }
    };
    corner(right, -3, -6);
    corner(left, 3, 6);

    // Ceiling spike, only while rising.
    if (GetChipType(ChipAt(PlayerX(), WrapAdd(PlayerY(), -11))) == gameplay::CHIP_CEILINGSPIKE && InvincibleTimer < 1 &&
        SpeedY < 0) {
        PlaySoundOf("STAB2.wav");
        Life = WrapAdd(Life, -1);
        InvincibleTimer = kSpikeHarm;
        if (Life < 1) {
            ChangeToGameOver();
            return true;
        }
    }
    return false;
}
