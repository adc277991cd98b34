// What the player touches in a frame (items, enemies, crystals) and the
// stage's figures that move on their own: the enemies by type, some steered
// by an action script, and the characters that patrol or follow a movement
// script.
//
// Positions, speeds and flags are the game's 32-bit values and wrap as
// such; distances and differences between two positions are taken in 64
// bits, so that a figure far off (an enemy that fell for minutes) is simply
// far and never overflows a square.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ChipRules.h"
#include "Scene_GameMain.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "platform/sound/Sound.h"

namespace {

using int32 = std::int32_t;
using int64 = std::int64_t;

// "Near": a distance, truncated to whole pixels, of at most 24.
constexpr int64 kNearDistance = 24;
// Enemy types, item and character kinds with behaviours of their own.
constexpr int kEnemyTypeWalker = 1;
constexpr int kEnemyTypeVertical = 2;
constexpr int kEnemyTypeTurner = 3;
constexpr int kEnemyTypeThrower = 6;   // throws the player back, harmless
constexpr int kEnemyTypeDiver = 7;     // walks off floor ends, dies on spikes
constexpr int kEnemyTypeChaser = 8;
constexpr int kEnemyTypeScripted = 9;
constexpr int kEnemyTypePlatform = 10;  // scripted and carries the player
constexpr int kItemKindHidden = 3;      // never touched
constexpr int kCharaKindPatrol = 1;
constexpr int kCharaKindScripted = 2;
constexpr int kCharaKindHidden = 3;
// A hit and what it leaves behind.
constexpr int32 kKnockBackX = 9;
constexpr int32 kKnockBackY = -10;
constexpr int32 kHitInvincibility = 40;
// Type 3 turns to a player this close.
constexpr int64 kTurnRangeX = 250;
constexpr int64 kTurnRangeY = 20;
constexpr int32 kTurnWait = 10;
// Type 8 chases a player closer than this in both axes, and is home when
// within this of its home chip in both axes.
constexpr int64 kChaseRange = 195;
constexpr int64 kHomeSnap = 25;
// A scripted command lasts until its counter has passed this.
constexpr int32 kCommandLength = 15;
// A character's step counter after starting its event.
constexpr int32 kEventStep = 20;

const char* const kActScriptError = "EnemyActScript Param(Direction) Err";

using gameplay::Wrap32;
using gameplay::WrapAdd;
int64 Abs64(int64 v) { return v < 0 ? -v : v; }

// The rows of a table in use: its count, kept within the table.
int Rows(int32 count, int size) { return std::clamp<int32>(count, 0, size); }

// The truncated distance of two points is at most 24 exactly when the sum of
// the squares is below 25 * 25.
bool Near(int32 ax, int32 ay, int32 bx, int32 by) {
    const int64 dx = int64{ax} - bx;
    const int64 dy = int64{ay} - by;
    if (Abs64(dx) > kNearDistance || Abs64(dy) > kNearDistance) return false;
    return dx * dx + dy * dy < (kNearDistance + 1) * (kNearDistance + 1);
}

// The byte at position pos of a script; the zero byte before its start and
// beyond its end.
char ByteAt(const std::string& script, int64 pos) {
    return pos >= 0 && pos < static_cast<int64>(script.size()) ? script[static_cast<std::size_t>(pos)] : '\0';
}

// A walking direction turned round: 1 becomes -1, anything else 1.
int32 Reversed(int32 dir) { return dir == 1 ? -1 : 1; }

void Play(const char* name) { sndPlaySoundA(GetMyApp().MaterialPath(name), SND_ASYNC); }

void Log(const char* text) { GetMyApp().Log(text); }

// A move by `speed` in the direction of a numeric-keypad digit "1" to "9"
// (1 down-left ... 5 none ... 9 up-right).
void MoveByKeypad(char digit, int32 speed, int32& x, int32& y) {
    const int n = digit - '1';
    const int dx = n % 3 - 1;
    const int dy = 1 - n / 3;
    x = WrapAdd(x, int64{dx} * speed);
    y = WrapAdd(y, int64{dy} * speed);
}

// The home chip of a chaser's script, "column-row"; a number that is
// missing reads as 0.
void ReadHome(const std::string& script, int32& column, int32& row) {
    std::size_t pos = 0;
    auto number = [&]() {
        std::uint32_t value = 0;
        while (pos < script.size() && script[pos] >= '0' && script[pos] <= '9')
            value = value * 10u + static_cast<std::uint32_t>(script[pos++] - '0');
        return static_cast<int32>(value);
    };
    column = number();
    row = 0;
    if (pos < script.size() && script[pos] == '-') {
        ++pos;
        row = number();
    }
}

}  // namespace

// --- Touches -----------------------------------------------------------------

bool Scene_GameMain::CheckTouch() {
    char text[256];
    const int32 px = PlayerX();
    const int32 py = PlayerY();
    // Enemies and crystals are measured from below the player's point.
    const int32 hy = WrapAdd(py, HitHead);

    // At most one item a frame, the first in table order.
    for (int i = 0; i < Rows(ItemCount, kMaxItems); ++i) {
        ItemRow& item = ItemTable[i];
        if (!item.Visible || item.Kind == kItemKindHidden || !Near(px, py, item.X, item.Y)) continue;
        std::snprintf(text, sizeof text, "Item touched:%d/Type=%d def=%dth", item.FlagNo, item.Kind, i + 1);
        Log(text);
        if (item.Kind != 0) Play("puu1.wav");
        item.Visible = 0;
        // The flag number comes from the stage file: one outside the flags
        // raises nothing.
        if (item.FlagNo >= 0 && item.FlagNo < kFlagCount) Flag[item.FlagNo] = WrapAdd(Flag[item.FlagNo], 1);
        Flag[FLAG_SCRATCH] = 0;
        StartEventScript(std::string(item.EventName, strnlen(item.EventName, sizeof item.EventName)));
        break;
    }

    // The first enemy that carries or hits the player ends the loop; a near
    // one that does neither lets it go on.
    for (int i = 0; i < Rows(EnemyCount, kMaxEnemies); ++i) {
        EnemyRow& enemy = EnemyTable[i];
        if (enemy.Active == 0 || !Near(px, hy, enemy.X, enemy.Y)) continue;
        if (SpeedY >= 0 && enemy.Type == kEnemyTypePlatform) {
            // Riding: a waiting platform starts to move.
            enemy.AccelY = 0;
            SpeedY = 0;
            FallCount = 0;
            if (JumpState == JUMP_AIR || JumpState > JUMP_LANDED) JumpState = JUMP_LANDED;
            ScrollY = Wrap32(int64{enemy.Y} - ScreenY - HitFoot);
            ScrollX = Wrap32(int64{enemy.X} - ScreenX);
            SpeedX = 0;
            break;
        }
        if (InvincibleTimer < 1 && enemy.Type != kEnemyTypePlatform) {
            Play(enemy.Type == kEnemyTypeThrower ? "kick.wav" : "stab1.wav");
            SpeedY = kKnockBackY;
            SpeedX = enemy.X < px ? kKnockBackX : -kKnockBackX;
            JumpState = JUMP_LOCKED;
            if (enemy.Type == kEnemyTypeWalker || enemy.Type == kEnemyTypeVertical || enemy.Type == kEnemyTypeTurner)
                enemy.Dir = Reversed(enemy.Dir);
            if (enemy.Type != kEnemyTypeThrower) {
                Life = WrapAdd(Life, -1);
                InvincibleTimer = kHitInvincibility;
                if (Life < 1) {
                    // Only the playing scene itself changes to game over: an
                    // item's event started above in this frame would be
                    // deleted by the change, and a second game over would
                    // follow. Once that event has returned, the next frame's
                    // life check ends the game.
                    SvSceneManager* manager = GetManager();
                    if (manager && manager->GetScene() == this) manager->ChangeScene(SCENE_GAMEOVER);
                    return true;
                }
            }
            break;
        }
    }

    // Every near crystal.
    for (int i = 0; i < Rows(CrystalCount, kMaxCrystals); ++i) {
        CrystalRow& crystal = CrystalTable[i];
        if (crystal.State == 0 || !Near(px, hy, crystal.X, crystal.Y)) continue;
        Play("ki.wav");
        crystal.State = 0;
        char key[64];
        std::snprintf(key, sizeof key, "c%d-%d-%d-%d", Realm, Stage, static_cast<int>((int64{crystal.X} - 16) / 32),
                      static_cast<int>((int64{crystal.Y} - 16) / 32));
        CrystalRecord[key] = "OK";
        Log((std::string("Crystal ++ (") + key + ")").c_str());
        StartEventScript(std::string(crystal.Event, strnlen(crystal.Event, sizeof crystal.Event)));
    }
    return false;
}

// --- Walkers -------------------------------------------------------------------

namespace {

// One frame of a walker at (x, y) heading dir (1 forward, anything else
// backward): a wall ahead turns it, a floor ahead carries it on, the end of
// a floor turns it (or, for a diver, is walked off), and with no floor at
// all it falls. Enemies take the chip number ahead modulo 256 ("mod" with
// the sign of the dividend), characters look it up as it is.
void Walk(const Scene_GameMain& g, int32& x, int32& y, int32& dir, int32 speed, bool walksOffEnds,
          bool chipNumberMod256) {
    const int32 step = dir == 1 ? speed : Wrap32(-int64{speed});
    const int32 nx = WrapAdd(x, step);
    if (g.GetChipType(g.ChipAt(nx, y)) == gameplay::CHIP_WALL) {
        dir = Reversed(dir);
        return;
    }
    int ahead = g.ChipAt(nx, WrapAdd(y, 16));
    if (chipNumberMod256) ahead %= 256;
    if (g.GetChipType(ahead) == gameplay::CHIP_WALL) {
        x = nx;
    } else if (g.GetChipType(g.ChipAt(x, WrapAdd(y, 16))) == gameplay::CHIP_WALL) {
        if (walksOffEnds)
            x = nx;
        else
            dir = Reversed(dir);
    } else {
        y = WrapAdd(y, speed);
    }
}

}  // namespace

// --- Enemies ---------------------------------------------------------------------

void Scene_GameMain::UpdateEnemies() {
    const int32 px = PlayerX();
    const int32 py = PlayerY();
    for (int i = 0; i < Rows(EnemyCount, kMaxEnemies); ++i) {
        EnemyRow& e = EnemyTable[i];
        if (e.Active <= 0) continue;
        if (e.Wait > 0) {
            --e.Wait;
            continue;
        }
        switch (e.Type) {
        case kEnemyTypeWalker:
        case kEnemyTypeTurner:
        case kEnemyTypeDiver: {
            if (e.Dir == 0) e.Dir = e.EnemyActScript == "+X" ? 1 : -1;
            if (e.Type == kEnemyTypeTurner && Abs64(int64{py} - e.Y) < kTurnRangeY &&
                Abs64(int64{px} - e.X) < kTurnRangeX) {
                // Facing away from the player: turn to it and stand a while.
                if (e.Dir == 1 && px < e.X) {
                    e.Dir = -1;
                    e.Wait = kTurnWait;
                } else if (e.Dir == -1 && e.X < px) {
                    e.Dir = 1;
                    e.Wait = kTurnWait;
                }
            }
            if (e.Type == kEnemyTypeDiver) {
                const int32 nx = WrapAdd(e.X, e.Dir == 1 ? int64{e.Speed} : -int64{e.Speed});
                if (GetChipType(ChipAt(nx, e.Y)) == gameplay::CHIP_FLOORSPIKE) {
                    Play("miss.wav");
                    e.Active = 0;
                    break;
                }
            }
            Walk(*this, e.X, e.Y, e.Dir, e.Speed, e.Type == kEnemyTypeDiver, true);
            break;
        }
        case kEnemyTypeVertical: {
            // "-Y" starts downwards.
            if (e.Dir == 0) e.Dir = e.EnemyActScript == "-Y" ? 1 : -1;
            const bool up = e.Dir == -1;
            const int32 step = up ? Wrap32(-int64{e.Speed}) : e.Speed;
            const int32 probe = Wrap32(int64{e.Y} + (up ? -16 : 16) + step);
            if (GetChipType(ChipAt(e.X, probe)) == gameplay::CHIP_WALL)
                e.Dir = Reversed(e.Dir);
            else
                e.Y = WrapAdd(e.Y, step);
            break;
        }
        case kEnemyTypeChaser: {
            int32 tx = px, ty = py;
            if (!(Abs64(int64{py} - e.Y) < kChaseRange && Abs64(int64{px} - e.X) < kChaseRange)) {
                int32 column = 0, row = 0;
                ReadHome(e.EnemyActScript, column, row);
                tx = gameplay::ChipCentre(column);
                ty = gameplay::ChipCentre(row);
                if (Abs64(int64{tx} - e.X) <= kHomeSnap && Abs64(int64{ty} - e.Y) <= kHomeSnap) {
                    e.AccelX = e.AccelY = 0;
                    e.X = tx;
                    e.Y = ty;
                }
            }
            e.AccelX = WrapAdd(e.AccelX, tx < e.X ? -1 : 1);
            e.AccelY = WrapAdd(e.AccelY, ty < e.Y ? -1 : 1);
            e.Dir = tx;
            // The upper bound first, then the lower: with a negative speed
            // the lower one wins.
            const int64 bound = 4 * int64{e.Speed};
            e.AccelX = Wrap32(std::max(std::min(int64{e.AccelX}, bound), -bound));
            e.AccelY = Wrap32(std::max(std::min(int64{e.AccelY}, bound), -bound));
            const int64 fast = 2 * int64{e.Speed};
            auto move = [&](int32 accel, int32& pos) {
                if (accel > fast)
                    pos = WrapAdd(pos, e.Speed);
                else if (accel < -fast)
                    pos = WrapAdd(pos, -int64{e.Speed});
                else
                    pos = WrapAdd(pos, accel / 2);
            };
            move(e.AccelX, e.X);
            move(e.AccelY, e.Y);
            break;
        }
        case kEnemyTypeScripted:
        case kEnemyTypePlatform: {
            // A platform waiting to be ridden keeps AccelY 1.
            if (e.AccelY != 0) break;
            const char c = ByteAt(e.EnemyActScript, e.Dir);
            char text[256];
            if (c == '0') {
                e.Active = 0;
            } else if (c >= '1' && c <= '9') {
                MoveByKeypad(c, e.Speed, e.X, e.Y);
            } else if (c == '+' || c == '-') {
                const char axis = ByteAt(e.EnemyActScript, int64{e.Dir} + 1);
                const int32 dir = c == '+' ? 1 : -1;
                if (axis == 'X' || axis == 'x') {
                    e.Type = kEnemyTypeWalker;
                    e.Dir = dir;
                } else if (axis == 'Y' || axis == 'y') {
                    e.Type = kEnemyTypeVertical;
                    e.Dir = dir;
                }
                std::snprintf(text, sizeof text, "※WARNING※ Enemy(%d):EnemyActScript Type10をType %d へ変更します", i,
                              e.Type);
                Log(text);
            } else {
                std::snprintf(text, sizeof text, "enemy%d Type%d ", i, e.Type);
                Log((text + e.EnemyActScript).c_str());
                throw kActScriptError;
            }
            e.AccelX = WrapAdd(e.AccelX, e.Speed);
            if (e.AccelX > kCommandLength) {
                e.AccelX = 0;
                e.Dir = WrapAdd(e.Dir, 1);
                if (e.Dir >= static_cast<int64>(e.EnemyActScript.size())) e.Dir = 0;
            }
            break;
        }
        default:
            // The others stand where they are.
            break;
        }
    }
}

// --- Characters --------------------------------------------------------------

void Scene_GameMain::UpdateCharas() {
    for (int i = 0; i < Rows(CharaCount, kMaxCharas); ++i) {
        CharaRow& c = CharaTable[i];
        if (c.Kind == 0 || c.Kind == kCharaKindHidden || c.Touch == 0) continue;
        if (c.Kind == kCharaKindPatrol) {
            // The reverse of the enemies' rule: "-X" walks right.
            if (c.ScriptPos == 0) c.ScriptPos = c.Script == "-X" ? 1 : -1;
            Walk(*this, c.X, c.Y, c.ScriptPos, c.Speed, false, false);
        } else if (c.Kind == kCharaKindScripted) {
            // One byte a frame. A patrol turned into a scripted character
            // keeps its direction (-1) as the position: the zero byte, an
            // idle frame before the script starts.
            const char b = ByteAt(c.Script, c.ScriptPos);
            switch (b) {
            case '0': c.Touch = 0; break;
            case 'L': c.Facing = 0; break;
            case 'R': c.Facing = 1; break;
            case 'E':
                c.Step = kEventStep;
                StartEventScript(c.Event);
                break;
            case 'S': c.Kind = 0; break;
            case 'H':
                Flag[FLAG_HOLD] = 1;
                SpeedX = 0;
                break;
            case 'U': Flag[FLAG_HOLD] = 0; break;
            default:
                if (b >= '1' && b <= '9') MoveByKeypad(b, c.Speed, c.X, c.Y);
                break;
            }
            c.Step = WrapAdd(c.Step, c.Speed);
            if (c.Step > kCommandLength) c.Step = 0;
            // One idle frame at the end of every pass, on the zero byte.
            c.ScriptPos = WrapAdd(c.ScriptPos, 1);
            if (c.ScriptPos > static_cast<int64>(c.Script.size())) c.ScriptPos = 0;
        }
    }
}
