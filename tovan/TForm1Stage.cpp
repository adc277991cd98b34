// Realms and stages: the chip map and the realm's script list, the stage
// data script that fills the stage tables and starts its events, and the
// stage's lines.
#include "components/SysUtils.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

// Returns a reference into the shared split buffer, so the text changes at the next SplitFields; a
// caller that needs it longer must copy it. An index outside the buffer gives an empty string.
const std::string& TForm1::Field(int k) const {
    static const std::string none;
    if (k < 0 || k >= kSplitFields) return none;
    return SplitBuffer[static_cast<std::size_t>(k)];
}

// The fallback stands in for an empty field as well as for one that is not a number, so short
// stage lines get their defaults here.
int TForm1::FieldInt(int k, int fallback) const { return StrToIntDef(Field(k), fallback); }

// A missing file returns false before anything is touched, so the cells of the map loaded before
// stay. Otherwise the text passes through RichEdit2, whose earlier contents are lost. Line i is
// row i and field j is column j.
bool TForm1::ReadChipMap(const std::string& name) {
    if (!FileExists(Material(name))) return false;
    RichEdit2->Lines.LoadFromFile(Material(name));
    // A missing line or field, and an empty field between two blanks, is 0.
    for (int i = 0; i < 256; ++i) {
        SplitFields(RichEdit2->Lines[i], " ");
        for (int j = 0; j < 256; ++j)
            GW1->SetMapCell(static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(i), FieldInt(j, 0));
    }
    return true;
}

// Must run before LoadStage, whose events look up their scripts in RichEdit1 and whose crystal
// keys contain Realm.
void TForm1::LoadRealm(int realm) {
    ReadChipMap("m-map" + IntToStr(realm) + ".dat");
    // Cleared first so that a realm without a script file does not keep the scripts of the one
    // before.
    RichEdit1->Lines.Clear();
    const std::string file = Material("RE" + IntToStr(realm) + "F.dat");
    if (FileExists(file)) RichEdit1->Lines.LoadFromFile(file);
    Realm = realm;
}

namespace {

// A flag number of a stage line: outside 0..900 it names no flag.
bool ReadFlag(const std::array<std::int32_t, 901>& flags, int i, std::int32_t& value) {
    // On false the value is left as the caller set it, which is why callers start it at 0.
    if (!TForm1::FlagInRange(i)) return false;
    value = flags[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace

// Statements take effect in file order. An event can only change enemies and items listed above
// it, because a later ENEMY or ITEM line resets the row it fills. Flags other than 0 carry over
// from the stage before.
void TForm1::LoadStage(int n) {
    Flag[0] = 0;
    EnemyCount = ItemCount = LineCount = CrystalCount = 0;
    HiddenChip() = 0;
    IceChip() = 127;
    NoGrasses = false;
    DestroyChip = 127;
    Wind = 0;

    RichEdit2->Lines.Clear();
    const std::string file = Material("STAD" + IntToStr(n) + ".dat");
    if (FileExists(file)) RichEdit2->Lines.LoadFromFile(file);

    // An event's script may re-split the buffer; each line is split again
    // when it is read.
    for (int line = 0; line < RichEdit2->Lines.Count(); ++line) {
        SplitFields(RichEdit2->Lines[line], ",");
        const std::string keyword = Field(0);

        if (keyword == "ENEMY") {
            // Scripts address enemies by their order in the file, counted from 0. Lines beyond the
            // table are dropped.
            if (EnemyCount >= kMaxEnemies) continue;
            TEnemyRow& e = Enemies[static_cast<std::size_t>(EnemyCount++)];
            e = TEnemyRow{};
            e.Type = FieldInt(1, 1);
            e.X = ChipCentre(FieldInt(2, 0));
            e.Y = ChipCentre(FieldInt(3, 0));
            e.EnemyActScript = Field(4);
            e.ActiveCount = FieldInt(5, 1);
            e.Speed = FieldInt(6, 4);
            // A platform that waits until the player lands on it.
            if (e.Type == 11) {
                e.Type = 10;
                e.AccelY = 1;
            }
        } else if (keyword == "HIDDEN") {
            HiddenChip() = FieldInt(1, 0);
        } else if (keyword == "GRASSES") {
            if (Field(1) == "NO") NoGrasses = true;
        } else if (keyword == "ICEBURN") {
            IceChip() = FieldInt(1, 0);
        } else if (keyword == "DESTROY") {
            DestroyChip = FieldInt(1, 127);
            DestroyedChip = FieldInt(2, 127);
        } else if (keyword == "BGM") {
            PlayMusic(Field(1), true);
        } else if (keyword == "NOBGM") {
            PlayMusic("end3.mid", false);
        } else if (keyword == "WIND") {
            Wind = FieldInt(1, 0);
        } else if (keyword == "ITEM") {
            if (ItemCount >= kMaxItems) continue;
            TItemRow& t = Items[static_cast<std::size_t>(ItemCount++)];
            t = TItemRow{};
            t.Kind = FieldInt(1, 1);
            t.X = ChipCentre(FieldInt(2, 0));
            t.Y = ChipCentre(FieldInt(3, 0));
            t.Visible = FieldInt(4, 1);
            t.FlagNumber = FieldInt(5, 1);
            t.EventName = Field(6);
            // Only a line whose last field is number 7 names a picture; otherwise the row keeps
            // its default.
            if (SplitLast == 7) t.PictureName = Field(7);
            // Taken before: it stays taken. A flag outside the table reads 0.
            std::int32_t taken = 0;
            // A taken item is hidden but keeps its row, so the item numbers used by scripts do not
            // shift.
            if (ReadFlag(Flag, t.FlagNumber, taken) && taken > 0) t.Visible = 0;
        } else if (keyword == "CRYSTAL") {
            if (CrystalCount >= kMaxCrystals) continue;
            // The key of the numbers as read, so that "07" finds the record
            // that the touch wrote as 7.
            const int x = FieldInt(1, 0), y = FieldInt(2, 0);
            // In realm 2, stage 5, the line "CRYSTAL,07,3" gives the key "c2-5-7-3".
            const std::string key =
                "c" + IntToStr(Realm) + "-" + IntToStr(Stage) + "-" + IntToStr(x) + "-" + IntToStr(y);
            // A recorded crystal uses no row at all, unlike a taken item.
            if (!CrystalRecord.Values(key).empty()) continue;
            TCrystalRow& c = Crystals[static_cast<std::size_t>(CrystalCount++)];
            c = TCrystalRow{};
            c.X = ChipCentre(x);
            c.Y = ChipCentre(y);
            c.EventName = Field(3);
            c.State = 1;
        } else if (keyword == "LINE") {
            if (LineCount >= kMaxLines) continue;
            TLineRow& l = Lines[static_cast<std::size_t>(LineCount++)];
            l.X1 = ChipCentre(FieldInt(1, 0));
            l.Y1 = ChipCentre(FieldInt(2, 0));
            l.X2 = ChipCentre(FieldInt(3, 0));
            l.Y2 = ChipCentre(FieldInt(4, 0));
            l.Width = FieldInt(5, 1);
            l.Red = FieldInt(6, 255);
            l.Green = FieldInt(7, 255);
            l.Blue = FieldInt(8, 255);
        } else if (keyword == "CLEARSTRING") {
            // Runs when the field's text occurs anywhere in the device line. The name is copied
            // because the script splits its own text into the same buffer.
            if (Pos(Field(1), DeviceLines[1]) > 0) RunEventScript(std::string(Field(2)));
        } else if (keyword == "EVENT") {
            const std::string condition = Field(1);
            std::int32_t f = 0, g = 0;
            const bool haveF = ReadFlag(Flag, FieldInt(2, 0), f);
            // In the one-flag conditions field 3 is the script name, so g means nothing there and
            // they test haveF alone.
            const bool haveBoth = haveF && ReadFlag(Flag, FieldInt(3, 0), g);
            bool run = false;
            std::string script;
            if (condition == "IFPUSH") {
                run = haveF && f > 0;
                script = Field(3);
            } else if (condition == "IFNOTPUSH") {
                run = haveF && f == 0;
                script = Field(3);
            } else if (condition == "IFONCE") {
                run = haveF && f == 1;
                script = Field(3);
            } else if (condition == "IFEQUALFLG") {
                run = haveBoth && f == g;
                script = Field(4);
            } else if (condition == "IFMORETHANFLG") {
                // Equal values pass too: with both flags at 3, this condition and IFEQUALFLG each
                // run their script.
                run = haveBoth && f >= g;
                script = Field(4);
            } else if (condition == "IFLESSTHANFLG") {
                run = haveBoth && f < g;
                script = Field(4);
            }
            // An unknown condition leaves run false, so its line does nothing.
            if (run) RunEventScript(script);
        }
    }
}

void TForm1::DrawStageLines() {
    // Includes LookDown, as the background does, so the lines stay fixed to the map while the view
    // is shifted.
    const std::int32_t top = WrapAdd(ScrollY, LookDown);
    for (int i = 0; i < LineCount && i < kMaxLines; ++i) {
        const TLineRow& l = Lines[static_cast<std::size_t>(i)];
        // Stage to screen coordinates: an X1 of 500 with ScrollX at 480 is drawn at 20.
        GW1->PutLine(WrapSub(l.X1, ScrollX), WrapSub(l.Y1, top), WrapSub(l.X2, ScrollX), WrapSub(l.Y2, top), l.Width,
                     l.Red, l.Green, l.Blue, 127);
    }
}
