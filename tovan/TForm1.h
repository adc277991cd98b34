// The whole game of tovan: one form whose game window runs the phases and
// whose handlers are the phase events. It holds the game state that the
// title, the play and the ending share. Every file of the game is named
// relative to the material folder beside the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "components/TForm.h"
#include "components/TMediaPlayer.h"
#include "components/TRichEdit.h"
#include "components/TStringList.h"
#include "components/TTimer.h"
#include "tovan/TChangeDisplay.h"
#include "tovan/TGW.h"
#include "tovan/TGameInput.h"

struct TEnemyRow {
    std::int32_t X = 0, Y = 0, Type = 0;
    std::string EnemyActScript;
    std::int32_t ActiveCount = 0, AccelX = 0, AccelY = 0, Speed = 0, Wait = 0;
};

struct TItemRow {
    std::int32_t Kind = 0, X = 0, Y = 0, Visible = 0, FlagNumber = 0;
    std::string EventName, PictureName;
};

struct TCrystalRow {
    std::int32_t X = 0, Y = 0, State = 0;
    std::string EventName;
};

struct TLineRow {
    std::int32_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Width = 0, Red = 0, Green = 0, Blue = 0;
};

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner = nullptr);
    ~TForm1() override;

    // --- Components ---
    TGW* GW1;
    TMediaPlayer* MediaPlayer1;
    TTimer* Timer1;
    TRichEdit* RichEdit1;
    TRichEdit* RichEdit2;
    TChangeDisplay* ChangeDisplay1;
    TGameInput* GA1;

    // --- Handlers ---
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void GW1_0_Create(TObject* Sender);
    void GW1_1_TitleInit(TObject* Sender);
    void GW1_2_TitleJob(TObject* Sender);
    void GW1_3_MainInit(TObject* Sender);
    void GW1_4_MainJob(TObject* Sender);
    void GW1_5_EndingInit(TObject* Sender);
    void GW1_6_EndingJob(TObject* Sender);
    void MediaPlayer1Notify(TObject* Sender);
    void Timer1Timer(TObject* Sender);

    // --- Operations ---
    void PlayMusic(const std::string& name, bool loop);
    void SplitFields(const std::string& text, const std::string& separator);
    void MessagePager();
    // The type of a chip number; numbers outside 0..255 are type 0.
    int ChipType(int chip) const;
    // Whether a program file of this name (with or without folder) turns
    // the debug items on.
    static bool DebugSwitchFor(const std::string& exeName);

    static constexpr int kSplitFields = 301;

    // --- Game state ---
    std::string ProgramFolder;
    std::string MaterialFolder;
    std::array<std::string, kSplitFields> SplitBuffer;
    int SplitLast = 0;

    int Stage = 0, PreviousAssignedStage = 0, AssignedStage = 0, Realm = 0;
    int ScrollX = 0, ScrollY = 0, ScreenX = 300, ScreenY = 302, SpeedX = 0;
    int HitSide = 9, HitFoot = 32, HitFootSide = 6, HitHead = 11, HitBody = 22;
    int Direction = 1;
    std::string ClearCheckCode;
    std::array<std::int32_t, 21> StaffBGRow{};

    std::array<std::int32_t, 901> Flag{};
    int LookDown = 0;
    std::array<TEnemyRow, 30> Enemies{};
    int EnemyCount = 0, InvincibleTimer = 0;
    std::array<TItemRow, 50> Items{};
    int ItemCount = 0;
    TStringList CrystalRecord;
    std::array<TCrystalRow, 10> Crystals{};
    int CrystalCount = 0;
    int LineCount = 0;
    std::array<TLineRow, 13> Lines{};
    bool RealmChangePending = false;
    int RealmChangeTo = 0;

    bool DebugPlay = false;
    std::string MapPicture = "mapchip";
    bool DebugSwitch = false;

    TStringList MessageLines, DeviceLines, StageAssign, StaffLines;
    std::array<std::string, 6> StaffTexts;

    bool PagerPending = false, PageShown = false, NoGrasses = false, KeyLatch = false, ConfirmLatch = false,
         EscapeLatch = false, PicturesPreloaded = false, StageStartPending = false;

    std::array<std::int32_t, 258> ChipTypeTable{};
    int OnIce = 0, DestroyChip = 0, DestroyedChip = 0, WalkPhase = 0, AnimCount = 0;

    int MenuItem = 0;
    bool UseJoystick = false, FullScreen = false;
    int SaveSlot = 0, PagerDone = 0, Wind = 0, FootProbe = 16, ProbeColumn = 0, ProbeRow = 0;
    int SpeedY = 0, JumpState = 0, FallCount = 0, PagerCooldown = 0, MainFrameCount = 0, MainFrameSample = 0;
    int SubState = 0, StepCount = 0, WarpScrollX = 0, WarpScrollY = 0, StaffFrame = 0, StaffPage = 0;

private:
    void TitleAttract();
    void TitleMenu();
    void TitleMenuInput();
    void TitleChoose();
    void ReadInitial(int& x, int& y);
    void SetDevice(bool joystick);
    void CentreForm(int dx, int dy);
    // A file of the material folder.
    std::string Material(const std::string& name) const { return MaterialFolder + name; }
    void Sound(const char* name);
};
