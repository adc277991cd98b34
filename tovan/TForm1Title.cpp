// The title phase: its set-up, the attract text, the menu and the prologue.
#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "platform/window/AppState.h"
#include "tovan/TForm1.h"

namespace {

// Runs the title as a small state machine over SubState. GW1_1_TitleInit resets the play state and
// loads the start position, tables and title map; GW1_2_TitleJob then picks one step a frame: 0
// draws the attract, 1 the menu, 2 the prologue pager. The attract leads to the menu on input or
// by timeout, and a menu choice either starts the main phase directly or goes through the pager,
// which reports its end in PagerDone. KeyLatch and ConfirmLatch are shared by these steps so that
// one press is not taken twice.
struct Phrase {
    const char* text;
    int from, to;
    int (*x)(int), (*y)(int), (*height)(int), (*red)(int), (*green)(int), (*blue)(int);
};

// The attract's phrases: each shows while the frame count n lies in its
// window, moving and fading with n.
const Phrase kPhrases[] = {
    {"深い闇", 20, 89, [](int n) { return 240 - 2 * n; }, [](int n) { return n + 150; },
     [](int n) { return 210 - 2 * n; }, [](int n) { return 275 - n; }, [](int n) { return 275 - n; },
     [](int n) { return 295 - 2 * n; }},
    {"見知らぬ洞窟", 30, 119, [](int n) { return 2 * n - 140; }, [](int n) { return 220 - n; },
     [](int n) { return 310 - 2 * n; }, [](int n) { return 315 - 2 * n; }, [](int n) { return 315 - 2 * n; },
     [](int n) { return 315 - 2 * n; }},
    {"「お使いに行っただけなのに」", 50, 139, [](int n) { return 8 * n - 1030; }, [](int n) { return 2 * n - 50; },
     [](int n) { return 190 - n; }, [](int n) { return n + 115; }, [](int n) { return 2 * n - 25; },
     [](int n) { return 2 * n - 25; }},
    {"恐怖", 70, 159, [](int) { return 60; }, [](int n) { return 4 * (n - 70); }, [](int n) { return 370 - 2 * n; },
     [](int n) { return 325 - n; }, [](int n) { return 325 - n; }, [](int n) { return 395 - 2 * n; }},
    {"見捨てられた都市", 100, 189, [](int n) { return 6 * n - 980; }, [](int) { return 300; },
     [](int n) { return 240 - n; }, [](int n) { return 455 - 2 * n; }, [](int n) { return 355 - n; },
     [](int n) { return 455 - 2 * n; }},
    {"襲いかかる悪霊", 130, 209, [](int n) { return (n - 130) / 4 + 160; }, [](int n) { return 690 - 3 * n; },
     [](int n) { return (210 - n) / 3 + 50; }, [](int n) { return 515 - 2 * n; }, [](int n) { return 515 - 2 * n; },
     [](int n) { return 515 - 2 * n; }},
    {"静寂", 150, 219, [](int n) { return (n - 150) / 2 + 160; }, [](int n) { return n - 90; },
     [](int n) { return (220 - n) / 3 + 60; }, [](int n) { return 500 - 2 * n; }, [](int n) { return 510 - 2 * n; },
     [](int n) { return 555 - 2 * n; }},
    {"出口……どこ…？", 170, 259, [](int n) { return 8 * n - 1990; }, [](int n) { return 2 * n - 290; },
     [](int n) { return 310 - n; }, [](int n) { return n - 5; }, [](int n) { return 2 * n - 265; },
     [](int n) { return 2 * n - 265; }},
    {"孤独", 190, 279, [](int n) { return 620 - 2 * n; }, [](int n) { return n - 40; }, [](int n) { return 590 - 2 * n; },
     [](int n) { return 445 - n; }, [](int n) { return 445 - n; }, [](int n) { return 635 - 2 * n; }},
};

// The menu's item texts at x 350, 35 pixels apart.
constexpr int kItemX = 350;
// Row r is drawn at y 90 + 35 * r, so row 3 is at 195. The marker in TitleMenu repeats the 35 as a
// literal and must change along with the step.
constexpr int kItemTop = 90;
constexpr int kItemStep = 35;

}  // namespace

// The defaults are stored first, so a missing file still leaves a complete start. x and y are map
// cells, not pixels, and RichEdit2 only serves as a reading buffer whose former text is lost.
void TForm1::ReadInitial(int& x, int& y) {
    x = 17;
    y = 8;
    Stage = 1001;
    Realm = 10;
    const std::string file = Material("initial.dat");
    if (!FileExists(file)) return;
    RichEdit2->Lines.LoadFromFile(file);
    TStringList& l = RichEdit2->Lines;
    x = StrToIntDef(l.Values("X"), 17);
    y = StrToIntDef(l.Values("Y"), 8);
    // A start stage or realm that is not a number would stop the set-up
    // half-way; each falls back to the built-in start instead.
    std::string bad;
    // Each number has its own try, so a bad STAGE does not keep REALM from being read: STAGE=abc
    // with REALM=3 gives stage 1001 in realm 3.
    try {
        Stage = StrToInt(l.Values("STAGE"));
    } catch (const EConvertError&) {
        Stage = 1001;
        bad += "STAGE ";
    }
    try {
        Realm = StrToInt(l.Values("REALM"));
    } catch (const EConvertError&) {
        Realm = 10;
        bad += "REALM ";
    }
    (void)l.Values("DEBUGONLY");
    if (!bad.empty())
        MessageDlg("initial.dat の " + bad + "が数値ではありません。\r\n既定の開始位置を使います。", mtWarning, {mbOK});
}

// The order matters: ReadInitial replaces the Realm and Stage set here, the assigned stage is
// looked up from the resulting Stage, and the scroll needs both the cell read and the screen
// position.
void TForm1::GW1_1_TitleInit(TObject*) {
    // Gives a frame time of 980 / 35 = 28 ms.
    GW1->SetFrmInt(35);
    ClearCheckCode.clear();
    Realm = 1;
    Stage = 1;
    PreviousAssignedStage = 1;
    ScreenX = 300;
    ScreenY = 302;
    MenuItem = 0;
    PagerDone = 0;
    KeyLatch = false;
    NoGrasses = false;
    HitSide = 9;
    HitFoot = 32;
    HitFootSide = 6;
    HitHead = 11;
    HitBody = 22;

    int x = 17, y = 8;
    ReadInitial(x, y);

    // A stage without a usable STAGE_n entry yields 0 and stands for itself, so 0 cannot serve as
    // an assigned stage.
    const int assigned = StrToIntDef(StageAssign.Values("STAGE_" + IntToStr(Stage)), 0);
    AssignedStage = assigned != 0 ? assigned : Stage;

    // Scroll plus screen position is the player's place on the map. Cell 17, 8 gives ScrollX 253
    // and ScrollY -46, thus 553 and 256 on the map: 9 pixels into column 17 and at the top of row
    // 8. The 300 and 302 must match ScreenX and ScreenY.
    ScrollX = 9 - 300 + x * 32;
    ScrollY = y * 32 - 302;
    Direction = 1;
    FootProbe = 16;
    SpeedX = SpeedY = JumpState = FallCount = WarpScrollX = WarpScrollY = LookDown = InvincibleTimer = WalkPhase =
        AnimCount = 0;
    DebugPlay = false;
    PagerPending = false;
    PageShown = false;
    PagerCooldown = 0;
    Wind = 0;
    SaveSlot = 1;
    RealmChangePending = false;
    RealmChangeTo = 0;
    Timer1->SetEnabled(true);

    // A missing type table leaves the types as they are.
    if (FileExists(Material("maptype.dat"))) {
        RichEdit2->Lines.LoadFromFile(Material("maptype.dat"));
        const std::string types = RichEdit2->Lines[0];
        // One character for each chip type: '7' stores 7, anything but a digit stores 1. A line
        // shorter than 256 leaves the remaining types unchanged.
        for (std::size_t i = 0; i < types.size() && i < 256; ++i) {
            const char c = types[i];
            ChipTypeTable[i] = (c >= '0' && c <= '9') ? c - '0' : 1;
        }
    }

    // The title tune loops, as every tune the game plays.
    MediaPlayer1->Close();
    MediaPlayer1->FileName = Material("Ombrel_6.mid");
    MediaPlayer1->Open();
    // Notify applies to the next command, so it must be set before Play for the end of the tune to
    // raise the notify event.
    MediaPlayer1->Notify = true;
    MediaPlayer1->Play();

    // Index 0 is the map of float layer 0, the layer TitleMenu shows with the "fade" sheet.
    GW1->LoadBGMap(0, Material("fadedata.dat"));

    // A missing title map leaves the map as it is. The map has 256 columns;
    // fields past them are ignored.
    if (FileExists(Material("m-map10.dat"))) {
        RichEdit2->Lines.LoadFromFile(Material("m-map10.dat"));
        // Rows are i and columns j. Both limits also protect the casts to a byte: column 256 would
        // turn into 0 and overwrite the first cell.
        for (int i = 0; i < 256 && i < RichEdit2->Lines.Count(); ++i) {
            SplitFields(RichEdit2->Lines[i], " ");
            for (int j = 0; j <= SplitLast && j < 256; ++j)
                GW1->SetMapCell(static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(i),
                                StrToIntDef(SplitBuffer[static_cast<std::size_t>(j)], 0));
        }
    }
}

void TForm1::GW1_2_TitleJob(TObject*) {
    if (SubState == 0)
        TitleAttract();
    else if (SubState == 1)
        TitleMenu();
    else {
        MessagePager();
        if (PagerDone == 1) {
            PagerDone = 0;
            // TitleInit does not set SubState, so it goes back to 0 here for the next title to
            // open with the attract.
            SubState = 0;
            GW1->GoMain();
        }
    }
    // Tested in every sub-state. GoMain above only records the phase and returns, so if both
    // happen in one frame the ending wins.
    if (KeyHeld('0') && DebugSwitch) GW1->GoEnding();
}

// StepCount numbers the frames from 1. Input is ignored for the first 20; without any, frame 401
// opens the menu, after about 11 seconds at 28 ms a frame. The frame that switches still draws the
// attract.
void TForm1::TitleAttract() {
    const int n = ++StepCount;
    const bool input = GW1->GetDir9() != 0 || GW1->FA != 0 || GA1->AxisX() + GA1->AxisY() != 0 || GA1->Button(4);
    if (n > 20 && input) {
        StepCount = 0;
        SubState = 1;
        ConfirmLatch = true;  // the same press does not choose an item
    } else if (n > 400) {
        StepCount = 0;
        SubState = 1;
    }
    // Red and green vary between 156 and 255 from frame to frame, which makes the heading flicker.
    // Its priority 255 puts it over the phrases at 128.
    const int a = Random(100);
    const int b = Random(100);
    GW1->PutText(190, 190, 34, 255 - a, 255 - b, 255, 0, 255, "Project- OMBREL");
    // Windows overlap: at n = 100 four phrases are drawn. The window also keeps the formulas in
    // range, so check both ends when changing one: the first phrase shrinks from height 170 at 20
    // to 32 at 89 and would reach 0 at 105.
    for (const Phrase& p : kPhrases)
        if (n >= p.from && n <= p.to)
            GW1->PutText(p.x(n), p.y(n), p.height(n), p.red(n), p.green(n), p.blue(n), 0, 128, p.text);
}

// Everything is reserved anew each frame because the display list is emptied once drawn. Input is
// handled after the drawing, so a moved marker shows one frame later.
void TForm1::TitleMenu() {
    GW1->SetBG(Material("mapchip"), 192, 7584);
    GW1->SetFloatBG(Material("fade"), 0, 0, 6240, 40);
    GW1->PutText(202, 197, 14, 180, 180, 180, 0, 128, "ver 0.8β3");
    auto item = [this](int row, const std::string& text) {
        GW1->PutText(kItemX, kItemTop + kItemStep * row, 28, 150, 150, 160, 0, 128, text);
    };
    item(0, "GAME START");
    item(1, SaveSlot == 1 ? "LOAD: [1] 2" : "LOAD: 1 [2]");
    item(2, "DISPLAY CHG");
    item(3, UseJoystick ? "USE: KB [JOY1]" : "USE: [KEYB] JY");
    item(4, "GAME QUIT");
    if (DebugSwitch) item(5, "DEBUG PLAY");
    GW1->PutLine(0, 0, 640, 0, 20, 100, 100, 170, 200);
    GW1->PutLine(0, 480, 640, 480, 20, 100, 100, 170, 200);
    // Item 3 puts the marker at y 210, against 195 for its text; priority 164 draws it over the
    // text.
    GW1->PutTransSprite(Material("selb"), 1, 448, 105 + 35 * MenuItem, 100, 164);
    GW1->PutText(350, 360, 25, 230, 230, 220, 0, 128, "Presented by.");
    GW1->PutText(350, 390, 30, 230, 230, 180, 0, 128, "KESTREL");
    GW1->PutLine(340, 425, 620, 425, 1, 200, 200, 128, 128);
    GW1->PutText(375, 430, 19, 220, 220, 255, 0, 128, "a maze below the town");
    GW1->PutTransSprite(Material("OBT"), 1, 150, 110, 100);
    GW1->PutSprite(Material("KSM"), 1, 160, 340);

    // PollInput reports the left button as FA too, so without the second test a click anywhere
    // would choose the current item.
    if (platform::AppActive() && GW1->FLButton == 0) TitleMenuInput();

    // Done once: x 1000 lies outside the 640-pixel screen, so nothing is seen, but reserving the
    // pictures loads their series before play needs them.
    if (!PicturesPreloaded) {
        PicturesPreloaded = true;
        for (int d = 0; d <= 8; ++d)
            for (int p = 1; p <= 3; ++p) GW1->PutSprite(Material("PLT" + IntToStr(d)), p, 1000, 0);
    }
}

// Keeps the flag, the line that is saved to device.dat and the input component's mode in step;
// change the device only through here.
void TForm1::SetDevice(bool joystick) {
    UseJoystick = joystick;
    DeviceLines.SetStrings(0, joystick ? "JOYSTICK" : "KEYBOARD");
    GA1->SetInputMode(joystick ? imJoyStick1 : imKeyBoard);
}

// KeyLatch limits up and down to one step a press and blocks confirming while it is set.
// ConfirmLatch makes a confirm that lasts several frames count once.
void TForm1::TitleMenuInput() {
    const int lastItem = DebugSwitch ? 5 : 4;
    const bool up = GW1->FUp != 0 || GA1->AxisY() < 0;
    const bool down = GW1->FDown != 0 || GA1->AxisY() > 0;
    if (up && MenuItem >= 1) {
        if (!KeyLatch) {
            KeyLatch = true;
            --MenuItem;
            Sound("ki.wav");
        }
    } else if (down) {
        if (MenuItem < lastItem) {
            if (!KeyLatch) {
                KeyLatch = true;
                ++MenuItem;
                Sound("ki.wav");
            }
        } else {
            // Holding down on the last item opens the latch again, so a confirm is accepted there
            // with down still held. Up held on the first item leaves the latch as it is.
            KeyLatch = false;
        }
    } else if (!up) {
        KeyLatch = false;
    }

    const bool left = GW1->FLeft != 0 || GA1->AxisX() < 0;
    const bool right = GW1->FRight != 0 || GA1->AxisX() > 0;
    if (MenuItem == 1) {
        if (left && SaveSlot == 2) {
            SaveSlot = 1;
            Sound("ki.wav");
            // Has an effect only if confirm is given in this same frame; otherwise the end of the
            // method clears it at once.
            ConfirmLatch = true;
        } else if (right && SaveSlot == 1) {
            SaveSlot = 2;
            Sound("ki.wav");
            ConfirmLatch = true;
        }
    }
    if (MenuItem == 3) {
        if (left && UseJoystick) {
            SetDevice(false);
            Sound("ki.wav");
            // Stops a confirm in this same frame from switching the device straight back through
            // TitleChoose.
            KeyLatch = true;
        } else if (right && !UseJoystick) {
            SetDevice(true);
            Sound("ki.wav");
            KeyLatch = true;
        }
    }

    const bool confirm = GW1->TrigA() || GA1->Button(4) || GW1->TrigB();
    if (!confirm) {
        ConfirmLatch = false;
    } else if (!ConfirmLatch && !KeyLatch) {
        ConfirmLatch = true;
        Sound("pi.wav");
        TitleChoose();
    }
}

void TForm1::TitleChoose() {
    switch (MenuItem) {
        case 0:
            SaveSlot = 0;
            DebugPlay = false;
            MapPicture = "mapchip";
            SubState = 2;
            // PagerPending makes the pager show the first line without waiting for a press.
            if (FileExists(Material("edmes0.dat"))) {
                MessageLines.LoadFromFile(Material("edmes0.dat"));
                PagerPending = true;
            }
            PlayMusic("SYOUSOU.mid", true);
            // Replaces the background TitleMenu set earlier in this frame. The pager sets none, so
            // this one stays behind the prologue.
            GW1->SetBG(Material("mapchip"), 7552, 7680);
            break;
        case 1:
            // Only the file's existence is tested here, nothing is read; an empty slot plays a
            // sound and stays in the menu.
            if (FileExists(Material("save" + IntToStr(SaveSlot) + ".dat"))) {
                DebugPlay = false;
                MapPicture = "mapchip";
                SubState = 0;
                GW1->GoMain();
            } else {
                Sound("kick.wav");
            }
            break;
        case 2:
            if (FullScreen) {
                FullScreen = false;
                ChangeDisplay1->RestoreDisplayMode();
                SetClientSize(640, 480);
                CentreForm(0, 0);
            } else {
                FullScreen = true;
                ChangeDisplay1->ChangeDisplayMode(640, 480, 0);
                SetClientSize(640, 480);
                CentreForm(-3, -22);
            }
            break;
        case 3:
            SetDevice(!UseJoystick);
            KeyLatch = true;
            break;
        case 4:
            // Without the debug item this is the last row, where KeyLatch opens while down is
            // held; this test keeps a confirm from quitting then.
            if (GA1->AxisY() > 0) break;
            DeviceLines.SaveToFile(Material("device.dat"));
            if (Application) Application->Terminate();
            Close();
            break;
        case 5:
            // Reached only with DebugSwitch, which extends the menu to row 5. Skips the prologue.
            SaveSlot = 0;
            MapPicture = "debug";
            DebugPlay = true;
            SubState = 0;
            GW1->GoMain();
            break;
        default:
            break;
    }
}

// One step a frame. A confirm first completes a line still being written, and the next one
// replaces it with the following line; when no line is left PagerDone tells GW1_2_TitleJob to go
// on.
void TForm1::MessagePager() {
    POINT axes{0, 0};
    GA1->GetAxes(axes);
    // PageShown marks a held direction as used: it turns one page and counts again only after all
    // directions are released.
    if (GW1->GetLastDir() == 0 && axes.x + axes.y == 0) PageShown = false;
    if (PagerCooldown > 0) --PagerCooldown;

    if (GW1->FMessageAllShown != 0) GW1->PutText(530, 420, 23, 100, 100, 190, 0, 180, "▼");

    // Lines are taken from the front, so the count is what remains. With two lines the first two
    // calls return true and the third sets PagerDone and returns false.
    auto showNext = [this]() {
        if (MessageLines.Count() == 0) {
            PagerDone = 1;
            PageShown = false;
            return false;
        }
        GW1->SetMessagePos(50, 310);
        GW1->SetMessage("\\s18\\w02" + MessageLines[0]);
        MessageLines.Delete(0);
        return true;
    };

    if (PagerPending) {
        PagerPending = false;
        if (!showNext()) return;
        PageShown = true;
    }

    const bool confirm = GW1->TrigA() || GA1->Button(4);
    const bool held = GW1->GetLastDir() > 0 || axes.x + axes.y != 0;
    if (!confirm && !(held && !PageShown)) {
        KeyLatch = false;
        return;
    }
    if (KeyLatch) return;

    // The cooldown separates completing a line from turning the page. It drops by one a frame, so
    // input that goes on renews the 2 each time, and a new press turns the page from the second
    // frame on.
    if (GW1->FMessageAllShown == 0 || PagerCooldown > 0) {
        GW1->ShowAllMessage();
        PagerCooldown = 2;
        return;
    }
    GW1->ClearMessage();
    if (showNext()) PageShown = true;
    // Input still accepted on the next frame stops at the latch; a frame without any opens it.
    KeyLatch = true;
}
