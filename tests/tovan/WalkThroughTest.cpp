// Walk-throughs of the sample's main route in tovan: the real form and its
// game window on the laid-out sample, the fake clock, a fixed random seed
// and keys given as key events, frame by frame as the window's frame loop
// runs its phases. Driven by conditions (the stage reached, the screen
// shown), not frame counts. A small "player" holds the direction towards
// a goal and jumps whatever stands in the way; message windows are paged
// with A. Later segments start from an initial.dat of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "FormFixture.h"
#include "components/SysUtils.h"
#include "platform/system/SystemTime.h"
#include "platform/window/KeyState.h"
#include "resources/ClearCode.h"
#include "support/SampleLayout.h"

namespace {

using testsupport::PushKey;

constexpr int kWall = 1, kFloorSpike = 5;

class TovanWalkThrough : public tovantest::FormFixture {
protected:
    void SetUp() override {
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        FormFixture::SetUp();
        testsupport::LayOutSample(folder.Path());
        const SYSTEMTIME t{2027, 1, 0, 5, 9, 3, 7, 0};
        platform::SetFixedLocalTime(&t);
        RandSeed = 12345;
    }
    void TearDown() override {
        platform::SetFixedLocalTime(nullptr);
        FormFixture::TearDown();
        platform::ResetKeyState();
    }
    // The program as it starts, on the laid-out folder.
    void Launch() {
        app.reset();
        app = std::make_unique<TApplication>();
        form = app->CreateForm<TForm1>();
        form->Show();
    }
    // One step of the window's timer: a pending phase set-up, or one frame
    // of the phase's job, each under the application's error box.
    void Frame() {
        TApplication::Guard([this] {
            TGW* gw = form->GW1;
            const int phase = gw->Phase();
            if (phase % 2 == 1 || phase == 0) {
                gw->PhaseDispatch(nullptr);
                return;
            }
            gw->PollInput();
            if (phase == 2) form->GW1_2_TitleJob(nullptr);
            if (phase == 4) form->GW1_4_MainJob(nullptr);
            if (phase == 6) form->GW1_6_EndingJob(nullptr);
            gw->FlipScreen();
            gw->ComposeFrame();
        });
    }
    void Key(SDL_Scancode key, bool down) {
        PushKey(key, down);
        held[key] = down;
    }
    void ReleaseAll() {
        for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
            if (held[k]) Key(static_cast<SDL_Scancode>(k), false);
    }
    // A pressed, then let go.
    void PressA() {
        Key(SDL_SCANCODE_Z, true);
        Frame();
        Key(SDL_SCANCODE_Z, false);
        Frame();
    }
    bool Playing() const { return form->GW1->Phase() == 4 && form->SubState == 0 && !form->StageStartPending; }
    // One frame; a message or memo window is paged with A, the stage-start
    // screen is left without saving (right), or saves into `saveSlot`.
    void Step() {
        if (form->GW1->Phase() == 4 && form->StageStartPending && form->SubState != 1) {
            ReleaseAll();
            Frame();
            if (saveSlot) {
                Key(saveSlot == 1 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN, true);
                Frame();
                ReleaseAll();
                Frame();
                PressA();
                saveSlot = 0;
            } else {
                Key(SDL_SCANCODE_RIGHT, true);
                Frame();
                ReleaseAll();
                Frame();
            }
            return;
        }
        if (form->GW1->Phase() == 4 && (form->SubState == 2 || form->SubState == 3)) {
            ReleaseAll();
            Frame();
            PressA();
            return;
        }
        Frame();
    }
    int PlayerX() const { return form->ScrollX + form->ScreenX; }
    int PlayerY() const { return form->ScrollY + form->ScreenY; }
    static int ChipX(int chip) { return chip * 32 + 9; }
    std::string Where() const {
        return "stage " + std::to_string(form->Stage) + " at " + std::to_string(PlayerX()) + "," +
               std::to_string(PlayerY()) + " life " + std::to_string(form->Life()) + " state " +
               std::to_string(form->SubState) + " phase " + std::to_string(form->GW1->Phase());
    }
    // Frames until play runs undisturbed and the player stands still.
    bool Rest(int limit = 3000) {
        ReleaseAll();
        int still = 0;
        for (int i = 0; i < limit && still < 4; ++i) {
            Step();
            // A short step leaves a speed of 1, which moves no pixel.
            const bool calm = std::abs(form->SpeedX) <= 1 && form->SpeedY == 0 && form->JumpState == 0;
            still = Playing() && calm ? still + 1 : 0;
        }
        return still >= 4;
    }
    // Something a jump should clear, ahead of the player in direction d.
    bool Obstacle(int d) const {
        const int x = PlayerX(), y = PlayerY();
        for (int i = 0; i < form->EnemyCount; ++i) {
            const TEnemyRow& e = form->Enemies[static_cast<std::size_t>(i)];
            if (e.ActiveCount == 0 || e.Type == 10) continue;
            const int ahead = (e.X - x) * d;
            if (ahead > -8 && ahead < 110 && std::abs(e.Y - (y + 16)) < 48) return true;
        }
        for (int dx : {24, 44}) {
            const int type = form->ChipTypeAt(x + d * dx, y + 18);
            if (type == kWall || type == kFloorSpike) return true;
            if (form->ChipTypeAt(x + d * dx, y + 40) != kWall) return true;  // a gap or a pit
        }
        return false;
    }
    // Towards the world x `target`, jumping as needed; true when there.
    bool GoTo(int target, bool jump = true, int limit = 3000) {
        bool jumping = false;
        for (int i = 0; i < limit; ++i) {
            if (!Playing()) {
                ReleaseAll();
                jumping = false;
                Step();
                continue;
            }
            const int x = PlayerX();
            if (std::abs(x - target) <= 6) {
                ReleaseAll();
                return Rest();
            }
            const int d = target > x ? 1 : -1;
            Key(d > 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, false);
            Key(d > 0 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT, true);
            if (jump && !jumping && form->JumpState == 0 && Obstacle(d)) {
                Key(SDL_SCANCODE_Z, true);
                jumping = true;
            } else if (jumping && form->SpeedY >= 0) {
                Key(SDL_SCANCODE_Z, false);  // a full jump; let go at the top
                jumping = false;
            }
            Step();
        }
        ReleaseAll();
        return false;
    }
    // The action key once, where the player stands.
    void PressUp() {
        Key(SDL_SCANCODE_UP, true);
        Frame();
        Key(SDL_SCANCODE_UP, false);
    }
    // Frames until the stage is `stage` and play runs again.
    bool ReachStage(int stage, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (Playing() && form->Stage == stage && Rest()) return true;
            Step();
        }
        return false;
    }
    // A start of the segment's own (as a later save would start).
    void StartAt(int stage, int realm, int x, int y) {
        Write("initial.dat", "X=" + std::to_string(x) + "\r\nY=" + std::to_string(y) + "\r\nSTAGE=" +
                                 std::to_string(stage) + "\r\nREALM=" + std::to_string(realm) + "\r\n");
    }
    // From the title's menu: GAME START, the prologue paged, until play.
    bool NewGameFromTheTitle() {
        Launch();
        for (int i = 0; i < 1000 && !(form->GW1->Phase() == 2 && form->SubState == 1); ++i) {
            // Any key ends the attract.
            Key(SDL_SCANCODE_Z, i % 2 == 1 && i > 30);
            Frame();
        }
        ReleaseAll();
        if (form->SubState != 1) return false;
        for (int i = 0; i < 5; ++i) Frame();
        if (form->MenuItem != 0) return false;
        PressA();
        sawPrologue = form->SubState == 2 && form->GW1->Phase() == 2;
        for (int i = 0; i < 3000 && form->GW1->Phase() != 4; ++i) {
            Frame();
            if (form->GW1->Phase() == 2) PressA();
        }
        return form->GW1->Phase() == 4;
    }
    std::string Line(const std::string& text, int n) const {
        std::size_t at = 0;
        for (int i = 1; i < n; ++i) at = text.find("\r\n", at) + 2;
        return text.substr(at, text.find("\r\n", at) - at);
    }

    // The ending's pages answered with A (the staff roll runs by itself)
    // until the congratulation.
    bool ThroughTheEnding(int limit = 20000) {
        ReleaseAll();
        for (int i = 0; i < limit && !(form->GW1->Phase() == 6 && form->SubState == 4); ++i) {
            if (form->GW1->Phase() == 4) {
                Step();  // the altar's pages
                continue;
            }
            Frame();
            if (form->GW1->Phase() == 6 && form->SubState == 3) sawEpilogue = true;
            if (form->GW1->Phase() == 6 && form->SubState == 2) sawStaffRoll = true;
            if (form->GW1->Phase() == 6 && form->SubState != 2) PressA();
        }
        return form->GW1->Phase() == 6 && form->SubState == 4;
    }

    bool held[SDL_NUM_SCANCODES] = {};
    int saveSlot = 0;
    bool sawPrologue = false, sawStaffRoll = false, sawEpilogue = false;
};

TEST_F(TovanWalkThrough, FromTheTitleThroughTheCaveEntranceToTheWindPassage) {
    ASSERT_TRUE(NewGameFromTheTitle()) << Where();
    EXPECT_TRUE(sawPrologue);
    bool prologue = false;
    for (const auto& start : midi.Starts()) prologue |= start.source.find("SYOUSOU.mid") != std::string::npos;
    EXPECT_TRUE(prologue);
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->Stage, 1);
    EXPECT_EQ(form->Flag[100], 1);  // the greeting was read
    EXPECT_EQ(form->Flag[110], 0);  // no clear yet: no welcome back
    const int life = form->Life();
    // Past the spikes and over the step to the lantern, which is searched.
    ASSERT_TRUE(GoTo(ChipX(37))) << Where();
    PressUp();
    ASSERT_TRUE(Rest()) << Where();
    EXPECT_EQ(form->Flag[103], 1);
    EXPECT_EQ(form->MaxLife(), 4);
    // On to the door and through it; the save point after it saves into
    // slot 1.
    ASSERT_TRUE(GoTo(ChipX(49))) << Where();
    saveSlot = 1;
    PressUp();
    ASSERT_TRUE(ReachStage(2)) << Where();
    EXPECT_EQ(saveSlot, 0);
    const std::string save = folder.Read("material/save1.dat");
    EXPECT_EQ(ExtractFileName(Line(save, 1)), "Ombrel_2.mid");
    EXPECT_EQ(Line(save, 1 + 711 + 1), "2");  // F711, the stage
    EXPECT_EQ(Line(save, 1 + 710 + 1), "1");  // F710, the realm
    EXPECT_EQ(form->Realm, 1);
    EXPECT_GE(form->Life(), life - 1);
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
}

TEST_F(TovanWalkThrough, TheKeyAboveTheHiddenBlocks) {
    ASSERT_TRUE(NewGameFromTheTitle()) << Where();
    ASSERT_TRUE(Rest()) << Where();
    // Under the second hidden block, a jump strikes it into a step.
    ASSERT_TRUE(GoTo(ChipX(22), false)) << Where();
    Key(SDL_SCANCODE_Z, true);
    for (int i = 0; i < 60 && (i < 3 || form->SpeedY <= 0); ++i) Step();
    Key(SDL_SCANCODE_Z, false);
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->GW1->GetMapCell(22, 19), 20) << Where();
    EXPECT_EQ(form->GW1->GetMapCell(21, 19), 19);
    // The first block too, from under its right half, then a short hop
    // from beside the pair lands on the step they make ...
    ASSERT_TRUE(GoTo(ChipX(21) + 4, false)) << Where();
    Key(SDL_SCANCODE_Z, true);
    for (int i = 0; i < 60 && (i < 3 || form->SpeedY <= 0); ++i) Step();
    Key(SDL_SCANCODE_Z, false);
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->GW1->GetMapCell(21, 19), 20) << Where();
    ASSERT_TRUE(GoTo(ChipX(19), false)) << Where();
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_RIGHT, true);
    for (int i = 0; i < 5; ++i) Step();
    Key(SDL_SCANCODE_RIGHT, false);
    for (int i = 0; i < 120 && !(i > 3 && form->SpeedY == 0 && form->JumpState != 1); ++i) Step();
    Key(SDL_SCANCODE_Z, false);
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(PlayerY(), 18 * 32) << Where();
    if (PlayerX() < ChipX(22)) {
        ASSERT_TRUE(GoTo(ChipX(22), false)) << Where();
    }
    // ... and from there the key is in reach of a jump.
    Key(SDL_SCANCODE_Z, true);
    for (int i = 0; i < 80 && form->Flag[101] == 0; ++i) Step();
    Key(SDL_SCANCODE_Z, false);
    ASSERT_TRUE(Rest()) << Where();
    EXPECT_EQ(form->Flag[101], 1);
    EXPECT_EQ(form->Flag[742], 1);  // the key's route
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
}

TEST_F(TovanWalkThrough, TheWindPassageToTheRuins) {
    StartAt(2, 1, 13, 41);
    ASSERT_TRUE(NewGameFromTheTitle()) << Where();
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->Stage, 2);
    // Over the ice, under the spiked ceiling, over the pit and past the
    // flames to the lever, which opens the wall before the door.
    ASSERT_TRUE(GoTo(ChipX(59))) << Where();
    PressUp();
    ASSERT_TRUE(Rest()) << Where();
    EXPECT_EQ(form->Flag[104], 1);
    ASSERT_TRUE(GoTo(ChipX(63))) << Where();
    PressUp();
    ASSERT_TRUE(ReachStage(3)) << Where();
    EXPECT_EQ(form->Realm, 2);
    EXPECT_FALSE(folder.Exists("material/save1.dat"));  // the save point was passed by
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
}

TEST_F(TovanWalkThrough, TheRuinsGalleryToTheWindHallSavingInSlotTwo) {
    StartAt(3, 2, 13, 21);
    ASSERT_TRUE(NewGameFromTheTitle()) << Where();
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->Stage, 3);
    ASSERT_TRUE(GoTo(ChipX(55))) << Where();
    saveSlot = 2;
    PressUp();
    ASSERT_TRUE(ReachStage(4)) << Where();
    EXPECT_EQ(form->AssignedStage, 3);  // stage 4 shares stage 3's map number
    EXPECT_EQ(form->Wind, 1);
    const std::string save = folder.Read("material/save2.dat");
    EXPECT_EQ(ExtractFileName(Line(save, 1)), "Ombrel_3.mid");
    EXPECT_EQ(Line(save, 1 + 711 + 1), "4");
    EXPECT_FALSE(folder.Exists("material/save1.dat"));
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
}

TEST_F(TovanWalkThrough, TheAltarWithTheKeyLeadsThroughTheEndingAndTheStaffRollToTheRecordAndBackToTheTitle) {
    Write("record.dat", "an older entry\r\n");
    // The wind hall, reached with the key (as the save of a player who has
    // it would start).
    StartAt(4, 2, 13, 41);
    ASSERT_TRUE(NewGameFromTheTitle()) << Where();
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->Stage, 4);
    form->Flag[101] = 1;
    form->Flag[742] = 1;
    // Against the slime, with the wind, to the altar.
    ASSERT_TRUE(GoTo(ChipX(44))) << Where();
    PressUp();
    ASSERT_TRUE(ThroughTheEnding()) << Where();
    EXPECT_TRUE(sawStaffRoll);
    EXPECT_TRUE(sawEpilogue);
    EXPECT_EQ(folder.Read("material/device.dat"), "KEYBOARD\r\nRETURN\r\n");
    // The record: the old bytes, then this clear's six lines.
    const std::string record = folder.Read("material/record.dat");
    ASSERT_EQ(record.substr(0, 16), "an older entry\r\n");
    const std::string entry = record.substr(16);
    EXPECT_EQ(Line(entry, 1), "-------------------------");
    EXPECT_EQ(Line(entry, 2), "Date: 2027/01/05 9:03:07");
    EXPECT_EQ(Line(entry, 3), "Clear Route: 1");
    const std::string time = Line(entry, 4);
    ASSERT_EQ(time.substr(0, 12), "Clear Time: ");
    const int crystals = form->CrystalRecord.Count();
    EXPECT_EQ(Line(entry, 5), "Gain Crystals: " + std::to_string(crystals));
    const std::string code = clearcode::MakeClearCodeText(std::stoi(time.substr(12)), 1, crystals);
    EXPECT_EQ(Line(entry, 6), "Clear Password: " + code);
    EXPECT_EQ(form->ClearCheckCode, code);
    EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 6);
    // The staff roll's tune.
    ASSERT_FALSE(midi.Starts().empty());
    EXPECT_EQ(ExtractFileName(midi.Starts().back().source), "Ombrel_8.mid");  // found whatever its case

    // Escape on the congratulation: the title's attract.
    for (int i = 0; i < 5; ++i) Frame();
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    Key(SDL_SCANCODE_ESCAPE, false);
    for (int i = 0; i < 3 && form->GW1->Phase() != 2; ++i) Frame();
    ASSERT_EQ(form->GW1->Phase(), 2) << Where();
    EXPECT_EQ(form->SubState, 0);

    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
}

TEST_F(TovanWalkThrough, ASecondNewGameSeesTheClearAndIsWelcomedBack) {
    // device.dat as the ending leaves it.
    Write("device.dat", "KEYBOARD\r\nRETURN\r\n");
    ASSERT_TRUE(NewGameFromTheTitle()) << Where();
    ASSERT_TRUE(Rest()) << Where();
    ASSERT_EQ(form->Stage, 1);
    EXPECT_EQ(form->Flag[100], 1);
    EXPECT_EQ(form->Flag[110], 1);  // the stage's CLEARSTRING ran
    EXPECT_EQ(form->MaxLife(), 3);
    EXPECT_EQ(folder.Read("material/device.dat"), "KEYBOARD\r\nRETURN\r\n");
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes()[0].text;
}

}  // namespace
