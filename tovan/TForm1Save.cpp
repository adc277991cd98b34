// The start of play (a new game or a loaded save) and the stage-start
// screen after each warp, which offers saving to one of two slots.
#include "components/SysUtils.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

void TForm1::GW1_3_MainInit(TObject*) {
    MenuItem = 0;
    CrystalRecord.Clear();
    StageStartPending = false;
    if (SaveSlot < 1) {
        PlayMusic("Ombrel_1.mid", true);
        Flag.fill(0);
        Flag[701] = 1;
        Life() = 3;
        MaxLife() = 3;
    } else {
        RichEdit2->Lines.LoadFromFile(Material("save" + IntToStr(SaveSlot) + ".dat"));
        const TStringList& l = RichEdit2->Lines;
        // The tune by its file name in this program's material folder; a
        // tune that is not there leaves the music as it is.
        const std::string tune = ExtractFileName(l[0]);
        if (!tune.empty() && FileExists(Material(tune))) PlayMusic(tune, true);
        // A cut save gives 0 for the flags it lacks; F800..F900 keep the
        // values of the game played before.
        for (int i = 0; i < 800; ++i) Flag[static_cast<std::size_t>(i)] = StrToIntDef(l[i + 1], 0);
        for (int i = 801; i < l.Count(); ++i)
            if (!l[i].empty() && l[i][0] == 'c') CrystalRecord.Add(l[i]);
        Realm = Flag[710];
        Stage = Flag[711];
        ScrollX = Flag[712];
        ScrollY = Flag[713];
    }
    const int assigned = StrToIntDef(StageAssign.Values("STAGE_" + IntToStr(Stage)), 0);
    AssignedStage = assigned != 0 ? assigned : Stage;
    LoadRealm(Realm);
    LoadStage(Stage);
    JumpState = 2;
}

bool TForm1::WriteSave(int slot) {
    TStringList& l = RichEdit2->Lines;
    l.Clear();
    l.Add(MediaPlayer1->FileName);
    for (int i = 0; i < 800; ++i) l.Add(IntToStr(Flag[static_cast<std::size_t>(i)]));
    for (int i = 0; i < CrystalRecord.Count(); ++i) l.Add(CrystalRecord[i]);
    return l.SaveToFile(Material("save" + IntToStr(slot) + ".dat"));
}

void TForm1::StageStartScreen() {
    GW1->SetBG(Material(MapPicture), ScrollX, WrapAdd(ScrollY, LookDown));
    GW1->SetFloatBG(Material("fade"), 0, 0, 1440, 200);
    DrawPlayer(false);
    DrawEnemies();
    DrawItems();
    DrawCrystals();
    DrawStageLines();
    DrawLife();
    DrawCrystalCount();
    GW1->PutTransSprite(Material("INFO"), 1, 250, 113, -100, 230);
    GW1->PutTransSprite(Material("INFO"), 2, 250, 113, 50, 230);
    GW1->PutText(120, 100, 28, 240, 240, 100, 0, 230,
                 "STAGE:" + IntToStr(PreviousAssignedStage) + " → " + IntToStr(AssignedStage));
    // 1 slot 1, 2 no save, 3 slot 2.
    GW1->PutTransSprite(Material("SAVE"), MenuItem + 1, 500, 230, 50, 238);
    GW1->PutTransSprite(Material("SAVE"), MenuItem + 1, 500, 230, 50, 238);

    const bool up = GW1->FUp != 0 || GA1->AxisY() < 0;
    const bool down = GW1->FDown != 0 || GA1->AxisY() > 0;
    if (up && MenuItem >= 1) {
        if (!KeyLatch) {
            KeyLatch = true;
            --MenuItem;
            Sound("ki.wav");
        }
    } else if (down) {
        if (MenuItem <= 1) {
            if (!KeyLatch) {
                KeyLatch = true;
                ++MenuItem;
                Sound("ki.wav");
            }
        } else {
            KeyLatch = false;
        }
    } else if (!up) {
        KeyLatch = false;
    }

    const bool side = GW1->FLeft != 0 || GW1->FRight != 0 || GA1->AxisX() != 0;
    const bool confirm = GW1->TrigA() != 0 || GA1->Button(4) || side;
    if (!confirm) {
        ConfirmLatch = false;
        return;
    }
    if (ConfirmLatch) return;
    ConfirmLatch = true;
    // Left or right go on without saving.
    if (side) MenuItem = 1;
    const int slot = MenuItem == 0 ? 1 : MenuItem == 2 ? 2 : 0;
    if (slot != 0) {
        Flag[710] = Realm;
        Flag[711] = Stage;
        Flag[712] = ScrollX;
        Flag[713] = ScrollY;
        // The save is written whole or not at all.
        Sound(WriteSave(slot) ? "stab2.wav" : "kick.wav");
    }
    StageStartPending = false;
    JumpState = 2;
    PageShown = true;  // a held direction does not start looking down
}
