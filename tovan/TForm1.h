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

    // --- Realms, stages and event scripts ---
    void LoadRealm(int realm);
    void LoadStage(int n);
    void RunEventScript(const std::string& name);
    void DrawStageLines();
    // Fills the main map from a chip map file of 256 lines of 256 numbers;
    // false (the map kept) when the file is missing.
    bool ReadChipMap(const std::string& name);

    // --- Enemies, items and crystals ---
    void DrawEnemies();
    void DrawItems();
    void DrawCrystals();
    void UpdateEnemies();
    void CheckTouch();
    // The main map's chip at a world point: the cell (x div 32, y div 32),
    // the division truncating toward zero and the cell taken modulo 256, so
    // that probes outside the map wrap; and its type.
    int ChipAt(std::int64_t x, std::int64_t y) const;
    int ChipTypeAt(std::int64_t x, std::int64_t y) const { return ChipType(ChipAt(x, y)); }

    // --- Play ---
    void PlayFrame();
    void CheckLifeOut();
    void DrawPlayer(bool withLookDown);
    void DrawLife();
    // The crystal picture and count at the bottom right of the pause and
    // stage-start screens.
    void DrawCrystalCount();
    void WarpFade();
    void MemoWindow();
    void ScriptMessageWindow();
    void GameOverScreen();
    void PauseScreen();

    // --- Saves ---
    void StageStartScreen();
    // Writes the save file of a slot; false (the old file intact) when it
    // could not be written.
    bool WriteSave(int slot);

    // --- Ending ---
    void EndingText();
    void StaffRoll();
    void EpilogueAndRecord();
    void CongratulationScreen();
    void MakeClearCode();
    // Appends this clear's entry to record.dat; false (the file left as it
    // was) when an existing record cannot be read or the new one written.
    bool WriteRecord();

    static constexpr int kSplitFields = 301;
    static constexpr int kMaxEnemies = 30, kMaxItems = 50, kMaxCrystals = 10, kMaxLines = 13;
    static constexpr int kLastFlag = 900;
    static constexpr int kLifeFlag = 705, kMaxLifeFlag = 706, kRouteFlag = 742;
    // Branches of one event script followed before a run stops: a script
    // that branches into itself ends there.
    static constexpr int kScriptNesting = 1000;
    // The two stage values kept behind the chip types.
    static constexpr int kHiddenChipEntry = 256, kIceChipEntry = 257;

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
    // The target of the door last pressed, taken over when its warp fade
    // starts: a door whose search or memo opens a window in the same frame
    // leaves the stage as it was.
    // The background row of the staff page shown.
    int StaffRow = 0;
    int DoorStage = 0, DoorAssignedStage = 0, DoorScrollX = 0, DoorScrollY = 0, DoorRealm = 0;

    bool DebugPlay = false;
    std::string MapPicture = "mapchip";
    bool DebugSwitch = false;

    TStringList MessageLines, DeviceLines, StageAssign, StaffLines;
    std::array<std::string, 6> StaffTexts;

    bool PagerPending = false, PageShown = false, NoGrasses = false, KeyLatch = false, ConfirmLatch = false,
         EscapeLatch = false, PicturesPreloaded = false, StageStartPending = false;

    std::array<std::int32_t, 258> ChipTypeTable{};
    std::int32_t& HiddenChip() { return ChipTypeTable[kHiddenChipEntry]; }
    std::int32_t& IceChip() { return ChipTypeTable[kIceChipEntry]; }
    int OnIce = 0, DestroyChip = 0, DestroyedChip = 0, WalkPhase = 0, AnimCount = 0;

    int MenuItem = 0;
    bool UseJoystick = false, FullScreen = false;
    int SaveSlot = 0, PagerDone = 0, Wind = 0, FootProbe = 16, ProbeColumn = 0, ProbeRow = 0;
    int SpeedY = 0, JumpState = 0, FallCount = 0, PagerCooldown = 0, MainFrameCount = 0, MainFrameSample = 0;
    int SubState = 0, StepCount = 0, WarpScrollX = 0, WarpScrollY = 0, StaffFrame = 0, StaffPage = 0;

    std::int32_t& Life() { return Flag[kLifeFlag]; }
    std::int32_t& MaxLife() { return Flag[kMaxLifeFlag]; }
    static bool FlagInRange(int i) { return i >= 0 && i <= kLastFlag; }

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
    void Sound(const std::string& name);
    // One run of the script "SCRIPT_" + name; true when it ended in a branch,
    // whose script name is then in `branch`.
    bool RunScriptOnce(const std::string& name, std::string& branch);
    void MoveSpider(TEnemyRow& e);
    void MoveChaser(TEnemyRow& e);
    void MovePath(TEnemyRow& e);
    void MoveWalker(TEnemyRow& e);
    // Whether a stage object at (x, y) touches the player's touch point.
    bool Touches(std::int32_t x, std::int32_t y) const;
    // Split field `k` ("" past the buffer), and as a decimal number.
    const std::string& Field(int k) const;
    int FieldInt(int k, int fallback) const;
};
