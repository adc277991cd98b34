// The ending phase: the clear marker in device.dat, the ending text, the
// staff roll of edscr.dat, the epilogue that appends the result to
// record.dat, and the congratulation screen with the clear check code.
#include <cmath>
#include <string>

#include "components/SysUtils.h"
#include "components/TScreen.h"
#include "resources/ClearCode.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

namespace {

// The clear time as the record and the screen show it.
std::int64_t ClearTimeOf(const std::array<std::int32_t, 901>& flags) {
    // PlayFrame counts frames in flag 741 and, when it passes 9999, sets it to 0 and adds one to
    // flag 742. One unit of 742 therefore stands for 10000 frames, and the time needs both.
    return clearcode::ClearTime(flags[741], flags[742]);
}

}  // namespace

void TForm1::GW1_5_EndingInit(TObject*) {
    GW1->SetFrmInt(15);
    StaffPage = 0;
    StaffFrame = 0;
    // The marker that a later game's CLEARSTRING finds.
    while (DeviceLines.Count() < 2) DeviceLines.Add("");
    DeviceLines.SetStrings(1, "RETURN");
    DeviceLines.SaveToFile(Material("device.dat"));
    StaffLines.Clear();
    if (FileExists(Material("edscr.dat"))) StaffLines.LoadFromFile(Material("edscr.dat"));
    // The staff roll's backgrounds; without the file the map stays as play
    // left it.
    ReadChipMap("m-map9.dat");
    PlayMusic("void.mid", true);
    if (FileExists(Material("edmes2.dat"))) {
        MessageLines.LoadFromFile(Material("edmes2.dat"));
        PagerPending = true;
    }
    SubState = 1;
    PagerDone = 0;
}

// SubState leads through the ending: 1 text, 2 staff roll, 3 epilogue, 4 congratulation. Each
// screen sets the next value itself when it is done, and the last one sets 0 and returns to the
// title.
void TForm1::GW1_6_EndingJob(TObject*) {
    switch (SubState) {
        case 1:
            EndingText();
            break;
        case 2:
            StaffRoll();
            break;
        case 3:
            EpilogueAndRecord();
            break;
        case 4:
            CongratulationScreen();
            break;
        default:
            break;
    }
}

void TForm1::EndingText() {
    MessagePager();
    if (PagerDone == 1) {
        // The epilogue waits for the same flag, so a 1 left here could be taken for the end of its
        // text.
        PagerDone = 0;
        SubState = 2;
        PlayMusic("OMBREL_8.mid", true);
    }
    if (DebugSwitch && (GW1->TrigB() != 0 || GA1->Button(5))) SubState = 2;
}

// Shows one line of the staff file for 240 frames: text and background come in during frames 1 to
// 40, hold to 180, go out to 220 and stay covered to the end. Frame 0 is where a page is read, or
// where the roll passes on to the epilogue when no page is left.
void TForm1::StaffRoll() {
    // Even pages shift background and text 320 pixels left, odd pages do not, so the layout
    // alternates.
    const int o = StaffPage % 2 == 0 ? -320 : 0;
    if (StaffFrame == 0) {
        if (StaffPage >= StaffLines.Count()) {
            SubState = 3;
            if (FileExists(Material("edmes1.dat"))) {
                MessageLines.LoadFromFile(Material("edmes1.dat"));
                PagerPending = true;
            }
            GW1->SetBG(Material("mapchip"), -640, 0);
            return;
        }
        // Field 0 is the background row and fields 2 to 7 are the six text lines, "-" standing for
        // a blank one. The texts are copied because SplitBuffer is overwritten by the next split
        // while the page stays up for many frames.
        SplitFields(StaffLines[StaffPage], ",");
        // A row that is not a number is row 0, so that the roll goes on.
        StaffRow = FieldInt(0, 0);
        for (int i = 0; i < 6; ++i) {
            const std::string& f = Field(2 + i);
            StaffTexts[static_cast<std::size_t>(i)] = f == "-" ? std::string() : f;
        }
    }
    const int a = ++StaffFrame;
    auto texts = [&](int height, int red, int green, int blue, int angle) {
        for (int i = 0; i < 6; ++i) {
            const std::string& t = StaffTexts[static_cast<std::size_t>(i)];
            if (t.empty()) continue;
            // Each byte moves the start 7 pixels left, which centres a text of 14 pixels a byte on
            // 470 plus the shift. Ten bytes on an odd page start at 400.
            const int x = o - 7 * static_cast<int>(t.size()) + 470;
            GW1->PutText(x, 130 + 30 * i, height, red, green, blue, angle, 180, t);
        }
    };
    if (a <= 40) {
        GW1->SetFloatBG(Material("fade"), 0, 0, ((40 - a) / 3) * 480, 200);
        // At frame 1 the colour is 6, the height 184 and the angle 323; at frame 40 they reach
        // 255, 28 and 0, the values of the steady part, so there is no jump.
        const int c = static_cast<int>(std::trunc(a * 6.375));
        texts((40 - a) * 4 + 28, c, c, c / 2, static_cast<int>(std::trunc((255 - c) * 1.3)));
    } else if (a <= 180) {
        texts(28, 255, 255, 255, 0);
    } else if (a <= 220) {
        GW1->SetFloatBG(Material("fade"), 0, 0, ((a - 180) / 3) * 480, 200);
        const int c = static_cast<int>(std::trunc((220 - a) * 6.375));
        // The entry run backwards with the opposite turn: frame 181 has height 28, frame 220 has
        // height 184, colour 0 and angle -331.
        texts(184 - (220 - a) * 4, c, c, c, -static_cast<int>(std::trunc((255 - c) * 1.3)));
    } else {
        GW1->SetFloatBG(Material("fade"), 0, 0, 7200, 200);
    }
    if (a >= 240) {
        StaffFrame = 0;
        ++StaffPage;
    }
    // A row is 640 pixels, or 20 cells of 32, so row 2 starts at 1280. The product is taken in 64
    // bits because the row comes from a file.
    GW1->SetBG(Material("mapchip"), o, Wrap32(std::int64_t{StaffRow} * 640));
}

void TForm1::EpilogueAndRecord() {
    GW1->PutSprite(Material("END"), 1, 320, 150, 128);
    MessagePager();
    if (PagerDone == 1) {
        PagerDone = 0;
        SubState = 4;
        // The code must be made before the record is written, since WriteRecord stores
        // ClearCheckCode.
        MakeClearCode();
        WriteRecord();
    }
    if (DebugSwitch && (GW1->TrigB() != 0 || GA1->Button(5))) SubState = 4;
}

bool TForm1::WriteRecord() {
    TStringList& l = RichEdit2->Lines;
    // The edit's lines serve as a work buffer. Clearing them first makes a missing file start an
    // empty record instead of repeating earlier contents.
    l.Clear();
    // A record that is there but cannot be read is not written over: its
    // earlier entries would be lost.
    if (FileExists(Material("record.dat")) && !l.LoadFromFile(Material("record.dat"))) return false;
    // Taken once, so the date and the time belong to the same moment even around midnight.
    const SYSTEMTIME now = Now();
    l.Add("-------------------------");
    l.Add("Date: " + DateToStr(now) + " " + TimeToStr(now));
    l.Add("Clear Route: " + IntToStr(Flag[kRouteFlag]));
    l.Add("Clear Time: " + std::to_string(ClearTimeOf(Flag)));
    l.Add("Gain Crystals: " + IntToStr(CrystalRecord.Count()));
    l.Add("Clear Password: " + ClearCheckCode);
    return l.SaveToFile(Material("record.dat"));
}

void TForm1::MakeClearCode() {
    ClearCheckCode = clearcode::MakeClearCodeText(ClearTimeOf(Flag), Flag[kRouteFlag], CrystalRecord.Count());
}

void TForm1::CongratulationScreen() {
    GW1->PutText(30, 30, 28, 255, 255, 128, 0, 180, "CONGRATULATION!!");
    GW1->SetBG(Material("mapchip"), -640, 0);
    GW1->PutLine(0, 0, 640, 0, 20, 100, 100, 170, 200);
    GW1->PutLine(0, 480, 640, 480, 20, 100, 100, 170, 200);
    GW1->PutText(30, 130, 25, 255, 255, 255, 0, 180, "Clear Route : " + IntToStr(Flag[kRouteFlag]));
    GW1->PutText(30, 160, 25, 255, 255, 255, 0, 180, "Clear Time : " + std::to_string(ClearTimeOf(Flag)));
    GW1->PutText(30, 190, 25, 255, 255, 255, 0, 180, "Gains Crystal × " + IntToStr(CrystalRecord.Count()));
    GW1->PutText(30, 220, 25, 255, 255, 255, 0, 180, "Check Password : " + ClearCheckCode);
    GW1->PutSprite(Material("f_ra"), 1, 100, 382, 250);
    GW1->PutSprite(Material("bod"), 1, 390, 385, 128);
    GW1->PutTransSprite(Material("bod"), 2, 390, 385, -100, 128);
    GW1->PutText(188, 340, 16, 255, 255, 255, 0, 180, "お疲れ様でしたー。ランキングをＨＰの方で行っていますので");
    GW1->PutText(188, 360, 16, 255, 255, 255, 0, 180, "是非ぜひ報告してくださいね。");
    GW1->PutText(188, 380, 16, 255, 255, 255, 0, 180, std::string("クリアキーワードは、「") + "ＴＯＶＡＮ" + "」です。");
    GW1->PutText(188, 400, 16, 255, 255, 255, 0, 180, "[ESC]キーで、タイトルに戻ります。");
    if (KeyHeld(VK_ESCAPE)) {
        SubState = 0;  // the title starts with the attract
        // These pixels are column 236, row 240 of the map; the pause screen sets the same view
        // when it returns to the title.
        GW1->SetBG(Material("mapchip"), 7552, 7680);
        GW1->GoTitle();
    }
}
