/*
 * Brings the playing scene from construction to a running stage and answers the small lookups its
 * other code shares. OnInit registers the scene, sets defaults, loads pictures and tables, and
 * places the view; then either LoadGame takes over or the start realm is loaded and ResetStage
 * runs. ResetStage empties the tables and hands this object to the stage script through the
 * parameter block. The player stays at a fixed screen place, so its world position exists only as
 * scroll plus screen offset.
 */
#include "Scene_GameMain.h"

#include <algorithm>
#include <cstdio>

#include "ChipRules.h"
#include "DeviceFile.h"
#include "KeyRule.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"

// OnInit passes the application's own buffers to ReadDeviceLines, which may fill kDeviceLineBytes
// in each, so both sizes must stay equal.
static_assert(gameplay::kDeviceLineBytes == CMyAppCore::kDeviceLineSize, "device lines of the application");

namespace {

// Enemy picture names by type; an empty name has no pictures.
constexpr const char* kEnemyPictureNames[Scene_GameMain::kEnemyTypes] = {
    "slime", "kumo", "sk-t", "sk-h", "", "mok", "bub", "SHA", "fire", "mud", "", "", "", "", "", "", "", "", "", ""};

const char* const kPlayerMissing = "PlayerGPC unfind";
const char* const kHeartMissing = "HPGPC unfind";
// Crystal and enemy pictures are reported by number.
constexpr int kPictureMissingCode = 210;

// A path of the material folder, copied out of the shared path buffer.
std::string MaterialFile(const char* name) { return GetMyApp().MaterialPath(name); }

// The temporary path string lives until Load has returned, so the pointer passed to it stays
// valid.
bool LoadPicture(SvDIB& picture, const char* name) { return picture.Load(MaterialFile(name).c_str()) != nullptr; }

}  // namespace

// Params points at a real block from construction on; OnInit replaces it with the manager's when
// there is one.
Scene_GameMain::Scene_GameMain() { Params = m_ownParams; }

Scene_GameMain::~Scene_GameMain() {
    try {
        CMyApp& app = GetMyApp();
        app.RemoveMessageHook(this);
        // Only its own registration: the application never names a scene
        // that is gone.
        if (app.GetGameState() == this) app.SetGameState(nullptr);
    } catch (const char*) {
        // No application any more: nothing is registered with it.
    }
    ItemPictureCache.clear();
    CharaPictureCache.clear();
}

void Scene_GameMain::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_GameMain OnInit()...");
    if (SvSceneManager* manager = GetManager()) Params = manager->GetParams();
    // Both registrations precede loads that can throw; the destructor takes them back.
    app.AddMessageHook(this);
    app.SetGameState(this);

    ReturnToTitle = 0;
    ShowFPS = 0;
    FrameCount = 0;
    PreviousAssignedStage = 1;
    HitSide = 9;
    HitFoot = 32;
    HitFootSide = 6;
    HitHead = 11;
    HitBody = 22;
    ScreenX = 300;
    ScreenY = 302;
    Direction = DIR_RIGHT;
    FootProbe = 16;
    SpeedX = SpeedY = JumpState = FallCount = 0;
    WarpScrollX = WarpScrollY = 0;
    InvincibleTimer = LookDown = WalkPhase = AnimCount = Wind = 0;
    DebugOnly = 0;

    // Life and MaxLife are entries of Flag, so this clears them too and they must be set
    // afterwards.
    std::fill(std::begin(Flag), std::end(Flag), 0);
    Flag[FLAG_NEWGAME] = 1;
    Life = kStartLife;
    MaxLife = kStartLife;

    LoadPictures();
    gameplay::LoadChipTypes(MaterialFile("maptype.dat").c_str(), ChipTypeTable);
    gameplay::ReadDeviceLines(MaterialFile("device.dat").c_str(), app.GetDeviceLine(0), app.GetDeviceLine(1));
    // Without assign.dat every stage shows its own number.
    StageAssign.Load(MaterialFile("assign.dat").c_str(), nullptr);

    int32 x = 0, y = 0;
    ReadStartFile(x, y);
    // The offsets cancel those in PlayerX and PlayerY: the player starts 9 pixels (HitSide) right
    // of the chip's left edge and exactly on its top edge. For chip x 17, ScrollX is 17 *
    // kChipSize - 291.
    ScrollX = gameplay::MulAdd32(x, gameplay::kChipSize, HitSide - ScreenX);
    ScrollY = gameplay::MulAdd32(y, gameplay::kChipSize, -ScreenY);
    // Needs both assign.dat loaded and Stage set by ReadStartFile.
    AssignedStage = AssignedStageOf(Stage);
    WarpMode = WARP_NONE;
    FadeCounter = 0;

    // The title menu's load request: a loaded game has loaded its realm and
    // reset its stage already.
    if (Params[0] == 4 && Params[1] == 2 && LoadGame(static_cast<int>(Params[2]))) return;

    // The realm comes first because ResetStage starts the stage script at once.
    app.LoadRealm(Realm);
    ResetStage(Stage);
}

void Scene_GameMain::ReadStartFile(int32& x, int32& y) {
    CSystemConstTable start;
    if (start.Load(MaterialFile("initial.dat").c_str(), nullptr) != 0) {
        // Life, maximum life and the debug switch keep their values.
        x = kStartChipX;
        y = kStartChipY;
        Stage = kStartStage;
        Realm = kStartRealm;
        return;
    }
    // Once the file loads, a missing entry takes the default given here, not the built-in start:
    // without STAGE the stage is 0, not 1001.
    x = start.GetInt("X", 0);
    y = start.GetInt("Y", 0);
    Stage = start.GetInt("STAGE", 0);
    Realm = start.GetInt("REALM", 0);
    DebugOnly = start.GetInt("DEBUGONLY", 0) != 0;
    Life = start.GetInt("LIFE", kStartLife);
    MaxLife = Life;
}

void Scene_GameMain::LoadPictures() {
    char name[64];
    for (int pose = 0; pose < kPlayerPoses; ++pose)
        for (int frame = 1; frame <= kPlayerFrames; ++frame) {
            // File frames count from 1 and table frames from 0: pose 8, frame 3 is "PLT8003.bmp",
            // kept in PlayerPictures[8][2].
            std::snprintf(name, sizeof name, "PLT%d00%d.bmp", pose, frame);
            SvDIB& picture = PlayerPictures[pose][frame - 1];
            if (!LoadPicture(picture, name)) throw kPlayerMissing;
            gameplay::ApplyKeyRule(picture);
        }
    for (int i = 1; i <= 2; ++i) {
        std::snprintf(name, sizeof name, "heart00%d.bmp", i);
        if (!LoadPicture(HeartPictures[i - 1], name)) throw kHeartMissing;
        gameplay::ApplyKeyRule(HeartPictures[i - 1]);
    }
    for (int i = 1; i <= kCrystalFrames; ++i) {
        std::snprintf(name, sizeof name, "CRY00%d.bmp", i);
        if (!LoadPicture(CrystalPictures[i - 1], name)) throw kPictureMissingCode;
        gameplay::ApplyKeyRule(CrystalPictures[i - 1]);
    }
    for (int type = 1; type <= kEnemyTypes; ++type) {
        const char* base = kEnemyPictureNames[type - 1];
        // Types 5 and 11 to 20 keep empty pictures; DrawEnemies passes over these types before it
        // looks for one.
        if (!*base) continue;
        for (int frame = 1; frame <= 2; ++frame) {
            std::snprintf(name, sizeof name, "%s00%d.bmp", base, frame);
            SvDIB& picture = EnemyPictures[type - 1][frame - 1];
            if (!LoadPicture(picture, name)) throw kPictureMissingCode;
            gameplay::ApplyEnemyKeyRule(picture);
        }
    }
}

// Writes the stage number and this object into parameter words 0 and 1 before the script is
// called. That overwrites the title menu's load request, so OnInit has to test the request before
// it comes here.
void Scene_GameMain::ResetStage(int /*stage*/) {
    Flag[FLAG_SCRATCH] = 0;
    // Only the counts go to 0. Old rows keep their contents but lie outside the range the drawing
    // walks.
    EnemyCount = ItemCount = LineCount = CharaCount = CrystalCount = 0;
    HiddenChip = 0;
    IceChip = 127;
    NoGrasses = 0;
    DestroyChip = 127;
    Wind = 0;
    // DestroyedChip and OnIce keep their values.
    Params[0] = Stage;
    Params[1] = ToParam();
    // Without a manager no script runs and the stage stays empty.
    if (SvSceneManager* manager = GetManager()) manager->CallSceneKeepNow(SCENE_STAGESCRIPT);
}

LRESULT Scene_GameMain::OnWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_F1)) {
        ShowFPS = !ShowFPS;
        return 1;
    }
    return 0;
}

int Scene_GameMain::GetChipType(int n) const { return gameplay::ChipTypeOf(ChipTypeTable, n); }

int Scene_GameMain::ChipAt(int32 x, int32 y) const {
    return GetMyApp().GetChipMap().GetChip(gameplay::ChipIndex(x), gameplay::ChipIndex(y));
}

// With "STAGE_1001" set to 7 in assign.dat, stage 1001 shows as 7. An entry of 0 counts as
// missing, so 0 cannot be assigned.
Scene_GameMain::int32 Scene_GameMain::AssignedStageOf(int32 stage) const {
    char key[32];
    std::snprintf(key, sizeof key, "STAGE_%d", stage);
    const int32 assigned = StageAssign.GetInt(key, 0);
    return assigned != 0 ? assigned : stage;
}

Scene_GameMain::int32 Scene_GameMain::PlayerX() const { return gameplay::MulAdd32(ScrollX, 1, ScreenX); }
Scene_GameMain::int32 Scene_GameMain::PlayerY() const { return gameplay::MulAdd32(ScrollY, 1, ScreenY); }
