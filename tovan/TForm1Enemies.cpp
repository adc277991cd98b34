// The stage objects of the play: enemies, items and crystals drawn where
// the view is, and the enemies moved by their types and scripts.
#include <cstdlib>

#include "components/SysUtils.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

namespace {

constexpr int kWall = 1;
constexpr int kFloorSpike = 5;

struct EnemyLook {
    int type;
    const char* series;
    bool facing;  // picture 2 when the script is "+X", else 1; else the walk phase
};

const EnemyLook kLooks[] = {
    {1, "slime", true}, {2, "kumo", false}, {3, "sk-t", true}, {6, "mok", false},
    {7, "bub", true},   {8, "SHA", false},  {9, "fire", false}, {10, "mud", false},
};

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

int TForm1::ChipAt(std::int64_t x, std::int64_t y) const {
    return GW1->GetMapCell(static_cast<std::uint8_t>(x / 32), static_cast<std::uint8_t>(y / 32));
}

void TForm1::DrawEnemies() {
    const std::int32_t top = WrapAdd(ScrollY, LookDown);
    const int walk = WalkPhase % 2 + 1;
    for (int i = 0; i < EnemyCount && i < kMaxEnemies; ++i) {
        const TEnemyRow& e = Enemies[static_cast<std::size_t>(i)];
        if (e.ActiveCount == 0) continue;
        const int x = WrapSub(e.X, ScrollX), y = WrapSub(e.Y, top);
        const char* series = "";
        int picture = 1;
        for (const EnemyLook& look : kLooks)
            if (look.type == e.Type) {
                series = look.series;
                picture = look.facing ? (e.EnemyActScript == "+X" ? 2 : 1) : walk;
            }
        // The skeleton's head stands on its body.
        if (e.Type == 3) GW1->PutSprite(Material("sk-h"), picture, x, WrapSub(y, 32), 128);
        GW1->PutSprite(Material(series), picture, x, y, 128);
    }
}

void TForm1::DrawItems() {
    const std::int32_t top = WrapAdd(ScrollY, LookDown);
    for (int i = 0; i < ItemCount && i < kMaxItems; ++i) {
        const TItemRow& t = Items[static_cast<std::size_t>(i)];
        if (t.Visible == 0) continue;
        std::string series;
        if (t.Kind == 1)
            series = "KEYA";
        else if (t.Kind == 0) {
            // A hidden switch shows only in the debug play.
            if (!DebugPlay) continue;
            series = "hide";
        } else if (t.Kind == 2 || t.Kind == 3)
            series = t.PictureName;
        GW1->PutSprite(Material(series), 1, WrapSub(t.X, ScrollX), WrapSub(t.Y, top), t.Visible == 1 ? 48 : 255);
    }
}

void TForm1::DrawCrystals() {
    const std::int32_t top = WrapAdd(ScrollY, LookDown);
    for (int i = 0; i < CrystalCount && i < kMaxCrystals; ++i) {
        const TCrystalRow& c = Crystals[static_cast<std::size_t>(i)];
        if (c.State != 1) continue;
        GW1->PutSprite(Material("CRY"), WalkPhase % 4 + 1, WrapSub(c.X, ScrollX), WrapSub(c.Y, top), 48);
    }
}

void TForm1::UpdateEnemies() {
    const std::int64_t playerX = static_cast<std::int64_t>(ScrollX) + ScreenX;
    const std::int64_t playerY = static_cast<std::int64_t>(ScrollY) + ScreenY;
    for (int i = 0; i < EnemyCount && i < kMaxEnemies; ++i) {
        TEnemyRow& e = Enemies[static_cast<std::size_t>(i)];
        if (e.Wait > 0) {
            --e.Wait;
            continue;
        }
        if (e.ActiveCount <= 0) continue;
        switch (e.Type) {
        case 2: MoveSpider(e); break;
        case 3:
            // The skeleton turns to a player in front of it or behind it,
            // waits a moment after turning, and walks on in the same frame.
            if (Abs64(playerY - e.Y) < 20 && Abs64(playerX - e.X) < 250) {
                if (e.EnemyActScript == "+X" && playerX < e.X) {
                    e.EnemyActScript = "-X";
                    e.Wait = 10;
                } else if (e.EnemyActScript == "-X" && playerX > e.X) {
                    e.EnemyActScript = "+X";
                    e.Wait = 10;
                }
            }
            MoveWalker(e);
            break;
        case 1:
        case 7: MoveWalker(e); break;
        case 8: MoveChaser(e); break;
        case 9:
        case 10:
            if (e.AccelY == 0) MovePath(e);
            break;
        default: break;
        }
    }
}

void TForm1::MoveSpider(TEnemyRow& e) {
    const std::int64_t s = e.Speed;
    std::int64_t probe = 0, step = 0;
    if (e.EnemyActScript == "-Y") {
        probe = e.Y - s - 16;
        step = -s;
    } else if (e.EnemyActScript == "+Y") {
        probe = e.Y + s + 16;
        step = s;
    } else {
        return;  // no direction: it hangs where it is
    }
    if (ChipTypeAt(e.X, probe) != kWall)
        e.Y = Wrap32(e.Y + step);
    else
        e.EnemyActScript = e.EnemyActScript == "-Y" ? "+Y" : "-Y";
}

void TForm1::MoveChaser(TEnemyRow& e) {
    const std::int64_t s = e.Speed;
    std::int64_t targetX = static_cast<std::int64_t>(ScrollX) + ScreenX;
    std::int64_t targetY = static_cast<std::int64_t>(ScrollY) + ScreenY;
    if (Abs64(targetY - e.Y) > 194 || Abs64(targetX - e.X) > 194) {
        // Its home is written "column-row"; a number that is missing is 0.
        const std::string& home = e.EnemyActScript;
        const int dash = Pos("-", home);
        const std::string column = dash > 0 ? home.substr(0, static_cast<std::size_t>(dash - 1)) : home;
        std::string row = dash > 0 ? home.substr(static_cast<std::size_t>(dash)) : std::string();
        if (const int next = Pos("-", row); next > 0) row = row.substr(0, static_cast<std::size_t>(next - 1));
        targetX = ChipCentre(StrToIntDef(column, 0));
        targetY = ChipCentre(StrToIntDef(row, 0));
        if (Abs64(targetX - e.X) <= 24 && Abs64(targetY - e.Y) <= 24) {
            e.X = static_cast<std::int32_t>(targetX);
            e.Y = static_cast<std::int32_t>(targetY);
            e.AccelX = e.AccelY = 0;
        }
    }
    // Each acceleration leans one step toward the target, within 4 s.
    auto lean = [s](std::int32_t accel, std::int64_t target, std::int32_t at) {
        std::int64_t a = static_cast<std::int64_t>(accel) + (target < at ? -1 : 1);
        if (a > 4 * s) a = 4 * s;
        if (a < -4 * s) a = -4 * s;
        return Wrap32(a);
    };
    auto move = [s](std::int32_t accel, std::int32_t at) {
        if (accel > 2 * s) return Wrap32(at + s);
        if (accel < -2 * s) return Wrap32(at - s);
        return WrapAdd(at, accel / 2);
    };
    e.AccelX = lean(e.AccelX, targetX, e.X);
    e.AccelY = lean(e.AccelY, targetY, e.Y);
    e.X = move(e.AccelX, e.X);
    e.Y = move(e.AccelY, e.Y);
}

void TForm1::MovePath(TEnemyRow& e) {
    // The first character is a direction laid out as the numeric keypad.
    const char c = e.EnemyActScript.empty() ? '\0' : e.EnemyActScript[0];
    if (c < '1' || c > '9') {
        e.ActiveCount = 0;
        return;
    }
    const int d = c - '0';
    const int dx = (d == 1 || d == 4 || d == 7) ? -1 : (d == 3 || d == 6 || d == 9) ? 1 : 0;
    const int dy = (d >= 7) ? -1 : (d <= 3) ? 1 : 0;
    const std::int64_t s = e.Speed;
    e.X = Wrap32(e.X + dx * s);
    e.Y = Wrap32(e.Y + dy * s);
    // Each digit holds for 16 pixels of travel (or the first step past them,
    // for speeds that do not divide 16).
    e.AccelX = WrapAdd(e.AccelX, e.Speed);
    if (e.AccelX >= 16) {
        e.AccelX = 0;
        e.EnemyActScript = e.EnemyActScript.substr(1) + c;
    }
}

void TForm1::MoveWalker(TEnemyRow& e) {
    // Any script but "+X" walks as "-X", as its picture and its turn read it.
    const std::int64_t s = e.Speed;
    const std::int64_t a = e.EnemyActScript == "+X" ? e.X + s : e.X - s;
    auto turn = [&e]() { e.EnemyActScript = e.EnemyActScript == "+X" ? "-X" : "+X"; };
    const int ahead = ChipTypeAt(a, e.Y);
    if (e.Type == 7 && ahead == kFloorSpike) {
        Sound("miss.wav");
        e.ActiveCount = 0;
    }
    if (ahead == kWall) {
        turn();
        return;
    }
    if (ChipTypeAt(a, static_cast<std::int64_t>(e.Y) + 16) == kWall)
        e.X = Wrap32(a);  // floor ahead
    else if (ChipTypeAt(e.X, static_cast<std::int64_t>(e.Y) + 16) != kWall)
        e.Y = Wrap32(e.Y + s);  // no floor below: it falls
    else if (e.Type == 7)
        e.X = Wrap32(a);  // a bubble walks off the ledge
    else
        turn();
}
