// The main phase: the frame dispatch, the play frame (movement through the
// chip map, chip effects, doors, searches, memos, looking down, the pause
// key), the warp fade after a door, the memo and script message windows,
// game over and pause.
#include <cstdlib>

#include "components/SysUtils.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "platform/window/AppState.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

namespace {

// These are results of ChipType, not chip numbers. Type 0, which it also gives for numbers outside
// the table, matches none of them.
constexpr int kWall = 1, kDoor = 2, kHiddenBlock = 3, kMemo = 4, kFloorSpike = 5, kCeilingSpike = 6, kHealing = 9;

// The cell index of a world coordinate: truncated toward zero, then taken
// as a byte as the map is.
int CellOf(std::int64_t v) { return static_cast<std::uint8_t>(v / 32); }

const char kWindowPrefix[] = "\\fo0\\s18\\w03";

}  // namespace

// Runs one screen a frame, chosen by SubState and StageStartPending, then draws the stage label
// over it. While the program is not active nothing advances. Game over returns early, so it has no
// label and is not counted as a frame.
void TForm1::GW1_4_MainJob(TObject*) {
    if (!platform::AppActive()) return;
    // The warp must be tested first: WarpFade sets StageStartPending from its first frame, and the
    // start screen would otherwise cut the fade short.
    if (SubState == 1)
        WarpFade();
    else if (StageStartPending)
        StageStartScreen();
    else if (SubState == 2)
        MemoWindow();
    else if (SubState == 3)
        ScriptMessageWindow();
    else if (SubState == 4) {
        GameOverScreen();
        return;
    } else if (SubState == 6)
        PauseScreen();
    else
        PlayFrame();

    GW1->PutLine(20, 29, 148, 29, 8, 80, 80, 120, 200);
    const std::string stage = "STAGE: " + IntToStr(AssignedStage);
    GW1->PutText(23, 7, 23, 64, 64, 32, 0, 228, stage);
    GW1->PutText(22, 7, 23, 255, 255, 128, 0, 229, stage);
    ++MainFrameCount;
}

// Draws the state left by the previous frame, then computes the next one. The order matters: the
// player moves sideways, then up or down, then head and floor correct the height, and the enemies
// move last so that they react to the final position.
void TForm1::PlayFrame() {
    GW1->SetBG(Material(MapPicture), ScrollX, WrapAdd(ScrollY, LookDown));
    DrawPlayer(true);
    DrawEnemies();
    DrawItems();
    DrawCrystals();
    DrawStageLines();
    DrawLife();
    // The game stands still while the left button is held.
    if (GW1->FLButton != 0) return;

    CheckLifeOut();
    if (InvincibleTimer > 0) --InvincibleTimer;
    if (++AnimCount > 65536) AnimCount = 1;
    // The phase runs from 0 to 11 and changes each 6 frames. Pictures take it modulo 2, 3 or 4,
    // which all divide 12, so their cycles join up.
    WalkPhase = (AnimCount / 6) % 12;
    // The play time. Pause, memo and message windows do not come here, nor does a frame with the
    // left button held, so time stands still in them.
    Flag[741] = WrapAdd(Flag[741], 1);
    if (Flag[741] > 9999) {
        Flag[741] = 0;
        Flag[kRouteFlag] = WrapAdd(Flag[kRouteFlag], 1);
    }

    CheckTouch();

    // The player's world point, recomputed after every move.
    auto px = [this] { return static_cast<std::int64_t>(ScrollX) + ScreenX; };
    auto py = [this] { return static_cast<std::int64_t>(ScrollY) + ScreenY; };

    // Floor spike.
    if (ChipTypeAt(px(), py() + FootProbe + 2) == kFloorSpike && InvincibleTimer < 1) {
        Sound("STAB2.wav");
        SpeedY = -10;
        // State 3 blocks walking until the floor turns it into 2, so the player is thrown up
        // without control. The timer of 50 frames keeps the same spike from hurting again at once.
        JumpState = 3;
        Life() = WrapSub(Life(), 1);
        InvincibleTimer = 50;
    }

    // The action key: doors, searches, healing spots and memos, once a press.
    const bool up = GW1->FUp != 0 || GA1->AxisY() < 0;
    if (!up) {
        KeyLatch = false;
    } else if (!KeyLatch) {
        KeyLatch = true;
        // The cell just below the FootProbe point names the entries of the stage text. With both
        // scrolls 0, the player at 300, 302 and FootProbe 16, the probe is 300, 320, which is
        // column 9, row 10, and the door key is "DOOR9_10".
        const int c = CellOf(px());
        const int r = CellOf(py() + FootProbe + 2);
        ProbeColumn = c;
        ProbeRow = r;
        const int type = ChipType(GW1->GetMapCell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)));
        const std::string at = IntToStr(c) + "_" + IntToStr(r);
        if (type == kDoor) {
            const std::string door = RichEdit1->Lines.Values("DOOR" + at);
            if (!door.empty()) {
                SplitFields(door, ",");
                // Not a number: the conversion error, and no warp.
                const int stage = StrToInt(Field(0));
                DoorStage = stage;
                const int assigned = StrToIntDef(StageAssign.Values("STAGE_" + IntToStr(stage)), 0);
                DoorAssignedStage = assigned != 0 ? assigned : stage;
                // Puts the player HitSide pixels inside the target column: column 10 gives 9 + 320
                // - 300 = 29, so the world x is 329.
                DoorScrollX = Wrap32(static_cast<std::int64_t>(HitSide) + std::int64_t{FieldInt(1, 0)} * 32 - ScreenX);
                // Puts the feet on the lower edge of the target row: row 5 gives -142, so the
                // world y is 160 and the feet, 32 below, are at 192.
                DoorScrollY =
                    Wrap32(std::int64_t{FieldInt(2, 0)} * 32 - ScreenY - HitFoot + 32);
                const int realm = FieldInt(3, 0);
                // 0 means that WarpFade keeps the realm as it is.
                DoorRealm = realm >= 1 && realm <= 299 ? realm : 0;
                SubState = 1;
                StepCount = 0;
                SpeedX = SpeedY = LookDown = 0;
                Sound("fall.wav");
            }
        }
        const std::string search = RichEdit1->Lines.Values("SEARCH" + at);
        // A search waits while the timer runs, for example just after a hit, and then sets it to 5
        // itself.
        if (!search.empty() && InvincibleTimer < 1) {
            RunEventScript(search);
            InvincibleTimer = 5;
        }
        // Up held on a healing spot heals again each time the timer has run
        // out, so the spot keeps the key free while there is life to gain.
        if (type == kHealing && Life() < MaxLife()) {
            if (InvincibleTimer < 1) {
                Sound("ki.wav");
                Life() = WrapAdd(Life(), 1);
                if (Life() > MaxLife()) Life() = MaxLife();
                InvincibleTimer = 9;
            }
            KeyLatch = false;
        }
        // 32 pixels above the probe for doors, so a memo is looked up one row higher, under its
        // own row number.
        const int memoRow = CellOf(py() + FootProbe - 30);
        if (ChipType(GW1->GetMapCell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(memoRow))) == kMemo) {
            const std::string memo = RichEdit1->Lines.Values("MEMO" + IntToStr(c) + "_" + IntToStr(memoRow));
            if (!memo.empty()) {
                GW1->SetMessagePos(125, 70);
                GW1->SetMessage(kWindowPrefix + memo);
                LookDown = 0;
                SubState = 2;
            }
        }
    }

    // Walking.
    if (JumpState != 3) {
        const bool left = GW1->FLeft != 0 || GA1->AxisX() < 0;
        const bool right = GW1->FRight != 0 || GA1->AxisX() > 0;
        if (left) {
            Direction = 2;
            // SpeedX counts half pixels, and the wind is taken off here because it is added again
            // to the move. From a stand without wind the speed becomes -2, then -3, a move of one
            // pixel. The limit of 12 is six pixels a frame. Against the current direction the
            // change is 2, so turning brakes faster.
            if (SpeedX == 0) SpeedX = WrapSub(-2, Wind);
            SpeedX = WrapSub(SpeedX, SpeedX < 0 ? 1 : 2);
            if (SpeedX < -12) SpeedX = -12;
        } else if (right) {
            Direction = 1;
            if (SpeedX == 0) SpeedX = WrapSub(2, Wind);
            SpeedX = WrapAdd(SpeedX, SpeedX > 0 ? 1 : 2);
            // In state 1, in the air, no slowing applies and the speed is kept; on ice it falls by
            // 1 a frame instead of 2.
            if (SpeedX > 12) SpeedX = 12;
        } else if (JumpState != 1) {
            const int slow = OnIce ? 1 : 2;
            if (SpeedX > 0) SpeedX -= slow;
            if (SpeedX < 0) SpeedX += slow;
        }
    }

    // Horizontal move, stopped by a wall beside the body.
    const std::int32_t dx = WrapAdd(SpeedX / 2, Wind);
    if (dx != 0) {
        // Looks past the side of the body by the coming move plus 4 pixels: with HitFootSide 6 and
        // a move of 6, that is 22 pixels ahead. Two heights are tested. A wall halves the speed
        // and cancels this frame's move, wind included.
        const std::int64_t probe = dx > 0 ? px() + 2 * HitFootSide + dx + 4 : px() - 2 * HitFootSide + dx - 4;
        if (ChipTypeAt(probe, py()) == kWall || ChipTypeAt(probe, py() + HitBody - 1) == kWall)
            SpeedX /= 2;
        else
            ScrollX = WrapAdd(ScrollX, dx);
    }

    // Jump; a short press gives a low jump.
    const bool trigA = GW1->TrigA() != 0;
    const bool padA = GA1->Button(4);
    if ((trigA || padA) && JumpState == 0) {
        // Flag 700 and the walking speed add to the height: at full speed with the flag 0 it is 15
        // + 3, so SpeedY starts at -18.
        SpeedY = WrapNeg(Wrap32(15 + std::int64_t{Flag[700]} + std::abs(SpeedX / 4)));
        JumpState = 1;
        Sound("puu1.wav");
    }
    if (GW1->FA == 0 && !padA) {
        // Landing leaves state 2, and the jump key must be up before state 0 allows another jump,
        // so holding it does not bounce the player.
        if (JumpState == 2) JumpState = 0;
        // Applies again in each frame with the key up: -16 becomes -8, then -4.
        if (JumpState == 1 && SpeedY < 0) SpeedY /= 2;
    }

    // The move is made without a test; the head and floor steps below put the player back where a
    // chip is in the way.
    ScrollY = WrapAdd(ScrollY, SpeedY);

    // The head: breakable chips, hidden blocks and ceilings.
    auto headY = [&] { return py() + HitHead - HitBody - 2; };
    // The scroll that sets the head against the lower edge of row h. For row 4 it is 160 - 302 +
    // 22 - 11 = -131, so the world y is 171 and the head is at 160.
    auto underCeiling = [&](std::int64_t h) {
        return Wrap32((h + 1) * 32 - ScreenY + HitBody - HitHead);
    };
    {
        const int chip = ChipAt(px(), headY());
        // The chip is replaced before the ceiling test, which then sees the new one. Halving the
        // speed lets the player go on rising.
        if (ChipType(chip) == kWall && chip == DestroyChip && SpeedY < 0) {
            GW1->SetMapCell(static_cast<std::uint8_t>(CellOf(px())), static_cast<std::uint8_t>(CellOf(headY())),
                            DestroyedChip);
            SpeedY /= 2;
            Sound("STAB1.wav");
        }
    }
    if (SpeedY < 0) {
        const std::int64_t y = headY();
        const std::int64_t h = y / 32;
        for (const std::int64_t x : {px() + HitSide, px() - HitSide}) {
            if (ChipTypeAt(x, y) != kHiddenBlock) continue;
            // The block turns into the stage's hidden chip and stays so in the map. The loop ends
            // at the first hit, so a head between two blocks opens the right one.
            GW1->SetMapCell(static_cast<std::uint8_t>(CellOf(x)), static_cast<std::uint8_t>(CellOf(y)), HiddenChip());
            SpeedY = -std::abs(SpeedY / 8);
            ScrollY = underCeiling(h);
            JumpState = 1;
            Sound("kick.wav");
            break;
        }
    }
    // A ceiling over one edge of the head bumps when the other edge is
    // under something too; else the player slides off it.
    for (const int side : {+1, -1}) {
        const std::int64_t y = headY();
        if (ChipTypeAt(px() + side * HitSide, y) != kWall || SpeedY >= 1) continue;
        // The other edge is probed 6 pixels further in. For a wall over the right edge at +9 the
        // test is at -3: if that is free too, the player is moved 6 pixels left and keeps rising.
        if (ChipTypeAt(px() - side * HitSide + side * 6, y) != 0) {
            // The rise turns into a fall of a third: -12 becomes 4.
            SpeedY = WrapNeg(SpeedY) / 3;
            ScrollY = underCeiling(y / 32);
            JumpState = 1;
            Sound("kick.wav");
        } else {
            ScrollX = WrapSub(ScrollX, side * 6);
        }
    }

    // Ceiling spike.
    if (ChipTypeAt(px(), py() + HitHead - HitBody) == kCeilingSpike && InvincibleTimer < 1 && SpeedY < 0) {
        Sound("STAB2.wav");
        Life() = WrapSub(Life(), 1);
        InvincibleTimer = 50;
    }

    // Floor.
    {
        // Probes 4 pixels below the feet at two points, so one foot on a chip is enough to stand.
        // While rising no floor is taken, or a jump would end at its start.
        const std::int64_t y = py() + HitFoot + 4;
        const int right = ChipAt(px() + HitFootSide, y), left = ChipAt(px() - HitFootSide, y);
        if ((ChipType(right) != kWall && ChipType(left) != kWall) || SpeedY < 0) {
            FallCount = WrapAdd(FallCount, 1);
            // After walking off an edge the player can still jump until the count passes 4.
            if (JumpState == 0 && FallCount > 4) JumpState = 1;
            // The fall gains one pixel a frame up to 15, less than a cell of 32, so the probe
            // cannot skip a row.
            if (SpeedY < 15) ++SpeedY;
        } else {
            SpeedY = 0;
            FallCount = 0;
            if (JumpState == 1 || JumpState > 2) JumpState = 2;
            // Sets the feet on the top of the floor row. For row 10 the scroll is 320 - 302 - 32 =
            // -14 and the feet are at 320; the next probe at 324 finds the same row, so standing
            // is stable.
            ScrollY = Wrap32((y / 32) * 32 - ScreenY - HitFoot);
            OnIce = (right == IceChip() || left == IceChip()) ? 1 : 0;
        }
    }

    UpdateEnemies();

    // Looking down, standing only.
    POINT axes{0, 0};
    GA1->GetAxes(axes);
    // The view sinks 6 pixels a frame while down is held and stops once past 128, at 132. Without
    // the key it returns in the same steps and so ends at exactly 0.
    if (LookDown < 1 || GW1->FDown != 0 || axes.y > 0) {
        const bool padDown = axes.x == 0 && axes.y == 1;
        if (LookDown < 0 || LookDown > 128 || (GW1->FDown == 0 && !padDown) || NoGrasses || JumpState != 0)
            PageShown = false;
        else if (!PageShown)
            LookDown += 6;
    } else {
        LookDown -= 6;
    }

    // Pause, once a press.
    if (KeyHeld(VK_ESCAPE)) {
        // PauseScreen uses the same latch, so the press that opens the pause cannot close it in
        // the next frame.
        if (!EscapeLatch) {
            EscapeLatch = true;
            Sound("ki.wav");
            SubState = 6;
        }
    } else {
        EscapeLatch = false;
    }
}

void TForm1::CheckLifeOut() {
    if (Life() > 0) return;
    // Debug play goes on with one life instead of ending.
    if (DebugPlay) {
        Life() = 1;
        return;
    }
    SubState = 4;
    StepCount = 0;
    PlayMusic("end3.mid", false);
}

void TForm1::DrawPlayer(bool withLookDown) {
    // Odd poses face right, even ones left: 1 and 2 walk, 3 and 4 stand, 5 and 6 rise, 7 and 8
    // fall. A speed below 3 counts as standing.
    int pose = 0;
    if (Direction == 1)
        pose = SpeedY < 0 ? 5 : SpeedY > 0 ? 7 : (std::abs(SpeedX) < 3 ? 3 : 1);
    else if (Direction == 2)
        pose = SpeedY < 0 ? 6 : SpeedY > 0 ? 8 : (std::abs(SpeedX) < 3 ? 4 : 2);
    const std::string series = Material("plt" + IntToStr(pose));
    const int number = WalkPhase % 3 + 1;
    const int y = withLookDown ? ScreenY - LookDown : ScreenY;
    // The player blinks bright while just hurt.
    if (WalkPhase % 2 == 1 && InvincibleTimer > 10)
        GW1->PutTransSprite(series, number, ScreenX + 1, y, 100, 128);
    else
        GW1->PutSprite(series, number, ScreenX + 1, y, 128);
}

void TForm1::DrawLife() {
    GW1->PutText(350, 11, 15, 255, 255, 255, 0, 238, "LIFE:");
    GW1->PutText(351, 11, 15, 255, 255, 255, 0, 238, "LIFE:");
    const int hearts = MaxLife() < 22 ? MaxLife() : 22;
    for (int i = 0; i < hearts; ++i) {
        // Two rows of eleven: heart 10 is at 610, and heart 11 starts the second row at 410 again.
        const int x = i < 11 ? 410 + 20 * i : 190 + 20 * i;
        GW1->PutSprite(Material("heart"), Life() > i ? 2 : 1, x, i < 11 ? 25 : 45, 238);
    }
}

void TForm1::DrawCrystalCount() {
    GW1->PutSprite(Material("CRY"), 1, 570, 450, 230);
    const std::string count = "×" + IntToStr(CrystalRecord.Count());
    GW1->PutText(587, 450, 18, 255, 255, 128, 0, 230, count);
    GW1->PutText(586, 450, 18, 255, 255, 128, 0, 230, count);
}

// A fade of 32 frames. The picture is covered up to frame 16, where scroll and realm change out of
// sight, and uncovered from 17 on. Frame 32 loads the stage and releases SubState, after which
// StageStartPending brings the start screen.
void TForm1::WarpFade() {
    const int n = ++StepCount;
    if (n == 1) {
        // The door's target is the stage's from now on.
        PreviousAssignedStage = AssignedStage;
        Stage = DoorStage;
        AssignedStage = DoorAssignedStage;
        WarpScrollX = DoorScrollX;
        WarpScrollY = DoorScrollY;
        RealmChangePending = DoorRealm != 0;
        RealmChangeTo = DoorRealm;
    }
    if (n >= 1 && n <= 16) GW1->SetFloatBG(Material("fade"), 0, 0, (n - 1) * 480, 200);
    if (n == 16) {
        ScrollX = WarpScrollX;
        ScrollY = WarpScrollY;
        if (RealmChangePending) {
            RealmChangePending = false;
            LoadRealm(RealmChangeTo);
        }
    }
    // Runs the fade back from where it stopped: frame 17 gives 7200, as frame 16 did, and frame 32
    // gives 0.
    if (n >= 17 && n <= 32) GW1->SetFloatBG(Material("fade"), 0, 0, 15360 - 480 * n, 200);
    if (n > 31) {
        SubState = 0;
        StepCount = 0;
        LoadStage(Stage);
    }
    GW1->SetBG(Material(MapPicture), ScrollX, ScrollY);
    DrawPlayer(true);
    StageStartPending = true;
    MenuItem = 1;
}

void TForm1::MemoWindow() {
    if (PagerCooldown > 0) --PagerCooldown;
    POINT axes{0, 0};
    GA1->GetAxes(axes);
    const int dir = GW1->GetLastDir();
    // Up alone is the key that opened the memo: it does not close it.
    const bool moveOn = dir == 2 || dir == 4 || dir == 6 || (axes.x + axes.y != 0 && axes.y != -1) ||
                        GW1->TrigA() != 0 || GA1->Button(4);
    if (moveOn) {
        if (GW1->FMessageAllShown != 0 && PagerCooldown <= 0) {
            GW1->ClearMessage();
            SubState = 0;
            LookDown = 0;
            // State 2 keeps the button that closed the memo from starting a jump until it is let
            // go.
            JumpState = 2;
        } else {
            GW1->ShowAllMessage();
            // A first press completes the text. While the button stays down the wait is renewed,
            // so closing needs a release and a new press.
            PagerCooldown = 2;
        }
    }
    GW1->SetBG(Material(MapPicture), ScrollX, ScrollY);
    DrawPlayer(false);
    GW1->PutSprite(Material("bod"), 1, 320, 115, 128);
    GW1->PutTransSprite(Material("bod"), 2, 320, 115, -100, 128);
    DrawEnemies();
    DrawItems();
    DrawCrystals();
}

// Shows MessageLines one line to a page, removing each as it is shown. A press first completes the
// page, then turns it; after the last line play resumes.
void TForm1::ScriptMessageWindow() {
    GW1->SetBG(Material(MapPicture), ScrollX, ScrollY);
    DrawPlayer(false);
    GW1->PutSprite(Material("f_ra"), 1, 100, 112, 250);
    GW1->PutSprite(Material("bod"), 1, 384, 115, 250);
    GW1->PutTransSprite(Material("bod"), 2, 384, 115, -100, 128);
    DrawEnemies();
    DrawItems();
    DrawCrystals();

    POINT axes{0, 0};
    GA1->GetAxes(axes);
    // A held direction turns one page and must be released before it counts again.
    if (GW1->GetLastDir() == 0 && axes.x + axes.y == 0) PageShown = false;
    if (PagerCooldown > 0) --PagerCooldown;
    if (GW1->FMessageAllShown != 0) GW1->PutText(530, 420, 23, 100, 100, 190, 0, 180, "▼");

    auto show = [this] {
        GW1->SetMessagePos(189, 70);
        // Reads the first line without a check, so both callers make sure that the list is not
        // empty.
        GW1->SetMessage(kWindowPrefix + MessageLines[0]);
        MessageLines.Delete(0);
        PageShown = true;
    };

    if (PagerPending) {
        PagerPending = false;
        LookDown = 0;
        if (MessageLines.Count() == 0) {
            SubState = 0;
            PageShown = false;
            return;
        }
        show();
    }

    const bool confirm = GW1->TrigA() != 0 || GA1->Button(4);
    const bool held = GW1->GetLastDir() > 0 || axes.x + axes.y != 0;
    if (!confirm && !(held && !PageShown)) {
        KeyLatch = false;
        return;
    }
    // The latch is set when a page is turned, so one press does not run through several pages.
    if (KeyLatch) return;
    if (GW1->FMessageAllShown == 0 || PagerCooldown > 0) {
        GW1->ShowAllMessage();
        PagerCooldown = 2;
        return;
    }
    GW1->ClearMessage();
    KeyLatch = true;
    if (MessageLines.Count() == 0) {
        SubState = 0;
        PageShown = false;
        LookDown = 0;
        JumpState = 2;
        return;
    }
    // This line is a command and not shown: it is removed and the game passes to the ending phase.
    if (MessageLines[0] == "*ENDING") {
        MessageLines.Delete(0);
        GW1->SetBG(Material("mapchip"), -640, 0);
        GW1->GoEnding();
        return;
    }
    show();
}

void TForm1::GameOverScreen() {
    int n = ++StepCount;
    // A button still held from play does not count; it must be released first.
    if (n == 1) KeyLatch = true;
    // The cover deepens by one step each two frames: frame 10 gives 4 and frame 28 gives 13. From
    // then on StepCount is held at 30 and the step stays 14.
    int band = 14;
    if (n >= 1 && n <= 28)
        band = n / 2 - 1;
    else
        StepCount = n = 30;
    GW1->SetFloatBG(Material("fade"), 0, 0, band * 480, 200);
    GW1->PutText(160, 160, 34, 240, 200, 100, 0, 240, "She captured eternity..");
    GW1->PutText(170, 200, 50, 240, 20, 20, 0, 240, "GAME OVER");
    const bool press = GW1->TrigA() != 0 || GA1->Button(4);
    if (!press) {
        KeyLatch = false;
    } else if (!KeyLatch) {
        // Fills all 65536 cells with one chip, so nothing of the played map remains for the title.
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < 256; ++r)
                GW1->SetMapCell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), 127);
        SubState = 1;  // the title starts at its menu
        StepCount = 0;
        GW1->GoTitle();
    }
}

void TForm1::PauseScreen() {
    GW1->SetBG(Material(MapPicture), ScrollX, WrapAdd(ScrollY, LookDown));
    GW1->SetFloatBG(Material("fade"), 0, 0, 2880, 200);
    DrawPlayer(false);
    DrawItems();
    DrawCrystals();
    DrawStageLines();
    DrawLife();
    DrawCrystalCount();
    GW1->PutTransSprite(Material("INFO"), 1, 250, 83, -100, 230);
    GW1->PutTransSprite(Material("INFO"), 2, 250, 83, 50, 230);
    GW1->PutText(178, 74, 23, 210, 210, 230, 0, 230, "GAME PAUSE");
    GW1->PutTransSprite(Material("INFOB"), 1, 250, 173, -100, 230);
    GW1->PutTransSprite(Material("INFOB"), 2, 250, 173, 50, 230);
    GW1->PutText(120, 147, 23, 240, 240, 150, 0, 230, "RETURN TITLE -> [T]");
    GW1->PutText(120, 182, 23, 240, 240, 150, 0, 230, "GAME QUIT -> [Q]");

    if (KeyHeld(VK_ESCAPE)) {
        if (!EscapeLatch) {
            EscapeLatch = true;
            Sound("ki.wav");
            SubState = 0;
        }
    } else {
        EscapeLatch = false;
    }
    if (KeyHeld('Q')) {
        // Saves the device choice before the program ends; the pause screen has no other way out
        // that writes it.
        DeviceLines.SaveToFile(Material("device.dat"));
        if (Application) Application->Terminate();
        Close();
        return;
    }
    if (KeyHeld('T')) {
        // With SubState 0 the title starts with its attract, unlike after game over, where it
        // starts at the menu.
        SubState = 0;
        GW1->SetBG(Material("mapchip"), 7552, 7680);
        GW1->GoTitle();
    }
}
