// Scene 4, the playing scene, and at the same time the whole game state:
// the flags, the player, the tables of the current stage, the picture
// caches and the stage values the stage script sets. Exactly one lives
// while a game runs; it registers itself with the application in OnInit
// (CMyApp::GetGameState finds it) and is handed to the script scenes in
// parameter word 1 and to the pause in word 15, which read and write its
// members directly.
//
// Its set-up, stage reset, window-message listener and destructor are here;
// the frame's play (Check, Update), the drawing (OnDraw), and warps, saving
// and loading (OnResume, LoadGame) live in files of their own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CScene.h"
#include "app/CSystemConstTable.h"
#include "engine/SvDIB.h"
#include "engine/SvMessageHook.h"
#include "engine/SvSceneManager.h"

class SvTextReaderBase;

class Scene_GameMain : public CScene, public SvMessageHook {
public:
    using int32 = std::int32_t;
    using byte = std::uint8_t;

    // Table sizes.
    static constexpr int kFlagCount = 901;     // F000 to F900
    static constexpr int kSavedFlagCount = 800;  // F000 to F799 go into a save
    static constexpr int kMaxEnemies = 30;
    static constexpr int kMaxItems = 50;
    static constexpr int kMaxCharas = 30;
    static constexpr int kMaxCrystals = 10;
    static constexpr int kMaxLines = 13;
    static constexpr int kItemEventBytes = 40;     // 39 characters and the terminator
    static constexpr int kItemPictureBytes = 512;  // 511 characters and the terminator
    static constexpr int kCrystalEventBytes = 128;  // 127 characters and the terminator
    static constexpr int kPlayerPoses = 9;
    static constexpr int kPlayerFrames = 3;
    static constexpr int kEnemyTypes = 20;
    static constexpr int kEnemyFrames = 4;  // 0 and 1 are loaded, 2 and 3 stay empty
    static constexpr int kCrystalFrames = 4;

    // Flags the program itself gives a role.
    enum FlagRole : int {
        FLAG_SCRATCH = 0,     // cleared by ResetStage and after every item taken
        FLAG_JUMPBONUS = 700,  // added to a jump's upward speed
        FLAG_NEWGAME = 701,   // 1 when a new game starts
        FLAG_LIFE = 705,
        FLAG_MAXLIFE = 706,
        FLAG_FACE = 708,      // face of the message window
        FLAG_REALM = 710,     // 710 to 713: realm, stage and scroll of a save
        FLAG_STAGE = 711,
        FLAG_SCROLLX = 712,
        FLAG_SCROLLY = 713,
        FLAG_HOLD = 730,      // a character holds the player
        FLAG_PLAYTIME = 741,  // play time in frames
        FLAG_ROUTE = 742
    };

    // The start without initial.dat.
    static constexpr int kStartChipX = 17;
    static constexpr int kStartChipY = 8;
    static constexpr int kStartStage = 1001;
    static constexpr int kStartRealm = 10;
    static constexpr int kStartLife = 3;

    // WarpMode.
    enum WarpModeValue : int { WARP_NONE = 0, WARP_FADE = 1, WARP_FADED = 50, WARP_WAITSCRIPT = 51 };
    // JumpState.
    enum JumpStateValue : int {
        JUMP_GROUND = 0,
        JUMP_AIR = 1,
        JUMP_LANDED = 2,    // the jump key must be released first
        JUMP_LOCKED = 3,    // knocked back or locked
        JUMP_PUSHEDUP = 4   // thrown up by LANDING
    };
    // Direction.
    enum DirectionValue : int { DIR_RIGHT = 1, DIR_LEFT = 2 };

    // Rows of the stage tables; each table keeps its count of rows in use.
    struct EnemyRow {
        int32 X = 0, Y = 0;  // world pixels of the centre
        int32 Type = 0;      // 1 to 20
        std::string EnemyActScript;
        int32 Active = 0;    // 0: gone
        int32 AccelX = 0, AccelY = 0;
        int32 Speed = 0;
        int32 Wait = 0;      // frames of pause
        int32 Dir = 0;       // direction, target x or script position by type
    };
    struct ItemRow {
        int32 Kind = 0;      // 0 to 3
        int32 X = 0, Y = 0;
        int32 Visible = 0;
        int32 FlagNo = 0;    // raised when the item is taken
        char EventName[kItemEventBytes] = {};
        char Picture[kItemPictureBytes] = {};
    };
    struct CharaRow {
        int32 Kind = 0;
        std::string Picture;
        int32 X = 0, Y = 0;
        std::string Script;
        int32 Speed = 0, Touch = 0, Option = 0;
        std::string Note;    // stored, read by nothing
        int32 Step = 0;
        int32 Facing = 0;    // 0 left, 1 right
        std::string Event;
        int32 ScriptPos = 0;
    };
    struct CrystalRow {
        int32 X = 0, Y = 0;
        int32 State = 0;     // 1 present, 0 taken
        char Event[kCrystalEventBytes] = {};
    };
    struct LineRow {
        int32 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        int32 Width = 0;
        int32 R = 0, G = 0, B = 0;
    };

    Scene_GameMain();
    // Unregisters the listener and the game state, then frees the cached
    // pictures.
    ~Scene_GameMain() override;

    // The set-up of a new game from the start files, or of the saved game
    // the title menu asked for (parameter words 0 and 1 hold 4 and 2, word 2
    // the slot). Throws "PlayerGPC unfind", "HPGPC unfind" or the integer
    // 210 when a fixed picture is missing, and "Load Realm failed" when the
    // start realm's map is.
    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;
    void OnResume(int endedId) override;

    // Empties the stage and runs the stage script of the current Stage (the
    // argument is not used) at once on top of this scene.
    void ResetStage(int stage);
    // F1 (key down) shows or hides the frame-rate line; consumed.
    LRESULT OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Layers of the game picture, in the order OnDraw paints them; the
    // pause and the save point paint the game behind their texts with them.
    // Items by kind (a kind-0 item only with DebugOnly), their pictures
    // loaded on first use; throws "itemchip unfind" for a missing one.
    void DrawItems(SvDIB* target);
    // The player at its screen place; withLookDown 1 moves it up by
    // LookDown as the map is, 0 keeps it at rest.
    void DrawPlayer(SvDIB* target, int withLookDown);
    // Active enemies; throws "EnemyChip unLoaded" for a frame without a
    // picture.
    void DrawEnemies(SvDIB* target);
    // Draws nothing: loads the pictures of touchable characters, throwing
    // "chachip unfind" for a missing one.
    void DrawCharas(SvDIB* target);
    void DrawCrystals(SvDIB* target);
    // "LIFE" and up to 22 hearts in two rows.
    void DrawLife(SvDIB* target);
    // "STAGE: <AssignedStage>" over its bar.
    void DrawStagePlate(SvDIB* target);
    // The screen position of a world point: (x - ScrollX,
    // y - ScrollY - LookDown).
    int32 ScreenOfX(int32 x) const;
    int32 ScreenOfY(int32 y) const;

    // Starts the named event script at once on top of this scene (nothing
    // for an empty name).
    void StartEventScript(const std::string& name);
    // Starts a warp to the reader's "stage,chip x,chip y,realm" (missing
    // numbers 0; a realm outside 1 to 299 keeps the realm). With
    // waitForScript and an event script still running above this scene,
    // the fade waits until it has ended.
    void DoWarp(SvTextReaderBase& reader, bool waitForScript);
    // Writes save slot `slot` (save%d.dat of the material folder) whole or
    // not at all; "stab2.wav" when written, "kick.wav" when the old file
    // stays.
    bool SaveGame(int slot);
    // Loads save slot `slot` and starts its stage; false, with nothing
    // changed, when there is no such save or it is cut short (a new game
    // starts instead).
    bool LoadGame(int slot);

    // What the player touches, and the stage's figures moving on their own
    // (Scene_GameMainEnemies.cpp). Update calls CheckTouch before the
    // player moves and the other two after.
    // The first near item, then the enemies (a ride or a hit), then every
    // near crystal; true when a hit took the last life (the game is over).
    bool CheckTouch();
    // One frame of every active enemy by its type; throws "EnemyActScript
    // Param(Direction) Err" for an action-script byte that is no command.
    void UpdateEnemies();
    // One frame of every switched-on character: a patrol, or one byte of
    // its movement script.
    void UpdateCharas();

    // Life below 1 (lost in any way): the game-over scene follows, true.
    bool CheckLife();

    // Shared rules for the frame's probes and the scripts.
    // The type of chip number n (0 for a number maptype.dat does not cover).
    int GetChipType(int n) const;
    // The chip number of the application's map at world pixel (x, y).
    int ChipAt(int32 x, int32 y) const;
    // The number the stage plate shows for a stage: the value of
    // "STAGE_<stage>" in assign.dat, or the stage itself when that is
    // missing or 0.
    int32 AssignedStageOf(int32 stage) const;
    // The player's world point: (ScrollX + 300, ScrollY + 302).
    int32 PlayerX() const;
    int32 PlayerY() const;
    // The game state a script scene receives in a parameter word.
    static Scene_GameMain* FromParam(SvSceneManager::Param word) {
        return reinterpret_cast<Scene_GameMain*>(word);
    }
    SvSceneManager::Param ToParam() { return reinterpret_cast<SvSceneManager::Param>(this); }

    // Members in the order of the game state.
    std::string EventName;  // the event handed to the event-script scene
    int32 FrameCount = 0;   // counts Check calls
    SvDIB PlayerPictures[kPlayerPoses][kPlayerFrames];  // poses 0 to 8, frames 1 to 3
    SvDIB HeartPictures[2];                             // empty heart, full heart
    SvDIB CrystalPictures[kCrystalFrames];
    SvDIB EnemyPictures[kEnemyTypes][kEnemyFrames];     // by type - 1 and frame
    int32 Stage = 0;                 // selects STAD%d.dat
    int32 PreviousAssignedStage = 0;  // AssignedStage before the last warp
    int32 AssignedStage = 0;         // shown on the stage plate
    int32 Realm = 0;                 // selects m-map%d.dat and RE%dF.dat
    int32 PendingWarp[3] = {};       // realm change, target realm, stage reset
    int32 ScrollX = 0, ScrollY = 0;  // world pixel of the view's top-left corner
    int32 ScreenX = 0, ScreenY = 0;  // the player's fixed place on the screen
    int32 SpeedX = 0;                // -12 to 12
    int32 HitSide = 0, HitFoot = 0, HitFootSide = 0, HitHead = 0, HitBody = 0;
    int32 Direction = 0;
    int32 Flag[kFlagCount] = {};
    // Life and maximum life are flags F705 and F706 themselves.
    int32& Life = Flag[FLAG_LIFE];
    int32& MaxLife = Flag[FLAG_MAXLIFE];
    int32 LookDown = 0;  // 0 to 132 in steps of 6
    EnemyRow EnemyTable[kMaxEnemies];
    int32 EnemyCount = 0;
    int32 InvincibleTimer = 0;  // frames without harm
    ItemRow ItemTable[kMaxItems];
    int32 ItemCount = 0;
    std::map<std::string, std::unique_ptr<SvDIB>> ItemPictureCache;  // by name, owned
    CharaRow CharaTable[kMaxCharas];
    int32 CharaCount = 0;
    std::map<std::string, std::unique_ptr<SvDIB>> CharaPictureCache;  // by name, owned
    // Collected crystals: "c<realm>-<stage>-<chip x>-<chip y>" -> "OK".
    std::map<std::string, std::string> CrystalRecord;
    CrystalRow CrystalTable[kMaxCrystals];
    int32 CrystalCount = 0;
    LineRow LineTable[kMaxLines];
    int32 LineCount = 0;
    byte DebugOnly = 0;
    CSystemConstTable StageAssign;  // assign.dat
    byte NoGrasses = 0;             // the player cannot look down
    std::vector<byte> ChipTypeTable;  // maptype.dat, by chip number
    int32 HiddenChip = 0;   // what a struck hidden block becomes
    int32 IceChip = 0;      // slippery floor
    // Read before any stage sets them: they start at 0.
    byte OnIce = 0;         // the player last landed on IceChip
    int32 DestroyChip = 0, DestroyedChip = 0;  // breaks when struck from below, and what it becomes
    int32 WalkPhase = 0;    // (AnimCount / 6) mod 12
    int32 AnimCount = 0;    // 1 to 65536
    int32 Wind = 0;
    int32 FootProbe = 0;    // depth of the probe under the feet
    int32 SpeedY = 0;       // downwards positive, at most 15
    int32 JumpState = 0;
    int32 FallCount = 0;    // frames without floor
    int32 WarpMode = 0;
    int32 FadeCounter = 0;  // 0 to 32
    int32 WarpScrollX = 0, WarpScrollY = 0;  // taken at fade step 16
    SvSceneManager::Param* Params = nullptr;  // the manager's parameter block
    byte ReturnToTitle = 0;  // set by the pause: the next Update ends the scene
    byte ShowFPS = 0;

private:
    void LoadPictures();
    // The warp fade's step of Check: the view jump (and the realm) at step
    // 16, the stage reset at 32.
    void StepWarpFade();
    // The start chip from initial.dat (or the built-in start).
    void ReadStartFile(int32& x, int32& y);
    // Update's action key on search spots, doors, healing spots and memos;
    // true when a door's warp ends the frame.
    bool UseActionKey();
    // Update's blocks above the head: breakable and hidden blocks, ceiling
    // corners, the ceiling spike; true when that spike ended the game.
    bool HitCeiling();
    // The game-over scene, posted only while this scene is the current one.
    void ChangeToGameOver();

    // The block Params names when the scene runs without a manager.
    SvSceneManager::Param m_ownParams[SvSceneManager::kParamCount] = {};
};
