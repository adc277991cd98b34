// The touches of one frame between the player and the stage objects:
// items taken, enemies that hurt or carry the player, crystals collected.
#include <cmath>

#include "components/SysUtils.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

bool TForm1::Touches(std::int32_t x, std::int32_t y) const {
    const std::int64_t px = static_cast<std::int64_t>(ScrollX) + ScreenX;
    const std::int64_t py = static_cast<std::int64_t>(ScrollY) + ScreenY + HitHead;
    const double dx = static_cast<double>(px - x), dy = static_cast<double>(py - y);
    return Trunc(std::sqrt(dx * dx + dy * dy)) <= 24;
}

void TForm1::CheckTouch() {
    // The first item touched is taken; one a frame.
    for (int i = 0; i < ItemCount && i < kMaxItems; ++i) {
        TItemRow& t = Items[static_cast<std::size_t>(i)];
        if (t.Visible == 0 || t.Kind == 3 || !Touches(t.X, t.Y)) continue;
        if (t.Kind != 0) Sound("puu1.wav");
        t.Visible = 0;
        // The flag number comes from the stage file: outside the table no
        // flag is raised.
        if (FlagInRange(t.FlagNumber)) {
            std::int32_t& f = Flag[static_cast<std::size_t>(t.FlagNumber)];
            f = WrapAdd(f, 1);
        }
        Flag[0] = 0;
        if (t.EventName.size() > 1) RunEventScript(std::string(t.EventName));
        break;
    }

    // The first active enemy touched, whatever it does, ends the enemies'
    // check.
    for (int i = 0; i < EnemyCount && i < kMaxEnemies; ++i) {
        TEnemyRow& e = Enemies[static_cast<std::size_t>(i)];
        if (e.ActiveCount <= 0 || !Touches(e.X, e.Y)) continue;
        if (e.Type == 10 && SpeedY >= 0) {
            // The player lands on the platform, which starts if it waited.
            e.AccelY = 0;
            SpeedY = 0;
            FallCount = 0;
            if (JumpState == 1 || JumpState > 2) JumpState = 2;
            ScrollY = Wrap32(static_cast<std::int64_t>(e.Y) - ScreenY - HitFoot);
            ScrollX = WrapSub(e.X, ScreenX);
            SpeedX = 0;
        } else if (e.Type != 10 && InvincibleTimer < 1) {
            Sound(e.Type == 6 ? "kick.wav" : "stab1.wav");
            SpeedY = -10;
            SpeedX = e.X < static_cast<std::int64_t>(ScrollX) + ScreenX ? 9 : -9;
            JumpState = 3;
            if (e.Type != 7) {
                if (e.EnemyActScript == "+X")
                    e.EnemyActScript = "-X";
                else if (e.EnemyActScript == "-X")
                    e.EnemyActScript = "+X";
            }
            // A mok only pushes.
            if (e.Type != 6) {
                Life() = WrapSub(Life(), 1);
                InvincibleTimer = 40;
            }
        }
        break;
    }

    // Every crystal touched is collected.
    for (int i = 0; i < CrystalCount && i < kMaxCrystals; ++i) {
        TCrystalRow& c = Crystals[static_cast<std::size_t>(i)];
        if (c.State != 1 || !Touches(c.X, c.Y)) continue;
        Sound("ki.wav");
        c.State = 0;
        CrystalRecord.SetValues("c" + IntToStr(Realm) + "-" + IntToStr(Stage) + "-" + IntToStr(WrapSub(c.X, 16) / 32) + "-" +
                                    IntToStr(WrapSub(c.Y, 16) / 32),
                                "OK");
        if (c.EventName.size() > 1) RunEventScript(std::string(c.EventName));
    }
}
