// Leaving a stage and the game on disk: events started from play, warps and
// their fade, the stage-start screen after them, what happens when a scene
// on top of the playing scene ends, and save%d.dat.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SaveFile.h"
#include "Scene_GameMain.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFileReader.h"
#include "engine/SvFileWriter.h"
#include "engine/SvTextReaderBase.h"
#include "platform/sound/Sound.h"

namespace {

// Realms a warp may change to; other numbers keep the realm.
constexpr int kFirstRealm = 1;
constexpr int kLastRealm = 299;
// The fade's steps: the view jumps half-way, the stage is filled at the end.
constexpr int kFadeJumpStep = 16;
constexpr int kFadeEndStep = 32;
// Parameter words of a warp, and the result screen's mark.
constexpr int kWordRealmChange = 0;
constexpr int kWordTargetRealm = 1;
constexpr int kWordStageReset = 2;
constexpr int kWordEventDepth = 4;
constexpr int kWordResultMark = 12;
constexpr int kWordResultMarkSet = 13;

void PlaySoundOf(const char* name) { sndPlaySoundA(GetMyApp().MaterialPath(name), SND_ASYNC); }

// Save slot names of the material folder, copied out of the shared path
// buffer.
std::string SlotPath(const char* format, int slot) {
    char name[48];
    std::snprintf(name, sizeof name, format, slot);
    return GetMyApp().MaterialPath(name);
}

// Writes the lines, each with CR LF, to a new file; false when any byte did
// not reach it.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    SvFileWriter file;
    if (file.Create(path.c_str())) return false;
    for (const std::string& line : lines) {
        const DWORD size = static_cast<DWORD>(line.size());
        if (size != 0 && file.Write(line.data(), size) != size) return false;
        if (file.WriteNewLine() != 2) return false;
    }
    file.Close();
    return true;
}

}  // namespace

void Scene_GameMain::StartEventScript(const std::string& name) {
    if (name.empty()) return;
    EventName = name;
    // The event script scene takes the name as a string that lives while
    // it runs.
    Params[0] = reinterpret_cast<SvSceneManager::Param>(&EventName);
    Params[1] = ToParam();
    Params[kWordEventDepth] = 0;
    if (SvSceneManager* manager = GetManager()) manager->CallSceneKeepNow(SCENE_SCRIPTCALL);
}

void Scene_GameMain::DoWarp(SvTextReaderBase& reader, bool waitForScript) {
    PreviousAssignedStage = AssignedStage;
    const int32 oldStage = Stage;
    int stage = 0, x = 0, y = 0, realm = 0;
    reader.ReadValueComma(stage, 0);
    reader.ReadValueComma(x, 0);
    reader.ReadValueComma(y, 0);
    reader.ReadValueComma(realm, 0);

    Stage = stage;
    AssignedStage = AssignedStageOf(Stage);
    // The player arrives standing at chip (x, y).
    WarpScrollX = gameplay::MulAdd32(x, 32, HitSide - ScreenX);
    WarpScrollY = gameplay::MulAdd32(y, 32, 32 - ScreenY - HitFoot);
    if (realm >= kFirstRealm && realm <= kLastRealm) {
        PendingWarp[0] = 1;
        PendingWarp[1] = realm;
    } else {
        PendingWarp[0] = 0;
        PendingWarp[1] = 0;
    }
    PendingWarp[2] = 1;

    // Only an event script still running above this scene is waited for:
    // one that ended at once (a missing or empty script) has already
    // resumed this scene, and nothing would start the fade later.
    SvSceneManager* manager = GetManager();
    const bool wait = waitForScript && manager && manager->GetScene() != this;
    WarpMode = wait ? WARP_WAITSCRIPT : WARP_FADE;
    FadeCounter = 0;
    SpeedX = SpeedY = LookDown = 0;

    PlaySoundOf("fall.wav");
    CMyApp& app = GetMyApp();
    char text[192];
    std::snprintf(text, sizeof text, "Warp STAGE_%d(%d)[%d]->STAGE_%d(%d)[%d] (%d,%d)/(%d,%d)",
                  PreviousAssignedStage, oldStage, Realm, AssignedStage, Stage, realm, x, y, WarpScrollX, WarpScrollY);
    app.Log(text);
    if (wait) {
        app.Log("※このWarp はスクリプト終了待ちを行います");
        return;
    }
    for (int i = 0; i < 3; ++i) Params[i] = PendingWarp[i];
}

void Scene_GameMain::StepWarpFade() {
    if (WarpMode != WARP_FADE) return;
    ++FadeCounter;
    // The warp's own record, not the parameter words: a scene called
    // during the fade (a message after WARP, a branch) overwrites those.
    if (FadeCounter == kFadeJumpStep) {
        ScrollX = WarpScrollX;
        ScrollY = WarpScrollY;
        if (PendingWarp[0] != 0) {
            GetMyApp().LoadRealm(PendingWarp[1]);
            Realm = PendingWarp[1];
        }
    }
    if (FadeCounter >= kFadeEndStep) {
        // Set before the stage script runs, so that the stage-start screen
        // follows even a stage script that ends at once.
        WarpMode = WARP_FADED;
        FadeCounter = 0;
        if (PendingWarp[2] != 0) ResetStage(Stage);
    }
}

void Scene_GameMain::OnResume(int /*endedId*/) {
    CMyApp& app = GetMyApp();
    // Keys pressed in the ended scene are not new in the next frame, and
    // the time it ran is not caught up.
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();

    if (Params[kWordResultMark] == 4 && Params[kWordResultMarkSet] != 0) {
        Params[kWordResultMark] = 2;
        Params[0] = 1;
        ReturnScene();
        return;
    }
    SvSceneManager* manager = GetManager();
    if (WarpMode == WARP_FADED) {
        // Cleared before the call: a stage-start screen that ends at once
        // resumes this scene again inside it.
        WarpMode = WARP_NONE;
        FadeCounter = 0;
        if (manager) manager->CallSceneKeepNow(SCENE_STAGESTART);
        return;
    }
    if (WarpMode == WARP_WAITSCRIPT) {
        app.Log("modeflg=51 ok.");
        app.Log("スクリプト終了待ちWarpを実行します");
        for (int i = 0; i < 3; ++i) Params[i] = PendingWarp[i];
        WarpMode = WARP_FADE;
        FadeCounter = 0;
    }
}

bool Scene_GameMain::SaveGame(int slot) {
    Flag[FLAG_REALM] = Realm;
    Flag[FLAG_STAGE] = Stage;
    Flag[FLAG_SCROLLX] = ScrollX;
    Flag[FLAG_SCROLLY] = ScrollY;

    CMyApp& app = GetMyApp();
    gameplay::SaveData save;
    SvMCIBGM& music = app.GetBGM();
    if (music.IsMIDIPlaying()) save.music = app.MaterialPath(music.GetFileName());
    std::copy(Flag, Flag + gameplay::kSaveFlagCount, save.flags);
    save.crystals = CrystalRecord;

    // The new save is written whole beside the old one and then takes its
    // place, so that a full disk or a crash leaves the old save as it was.
    // Renaming over a file without the owner's write bit is refused, as
    // writing it would be.
    const std::string path = SlotPath("save%d.dat", slot);
    const std::string temporary = SlotPath("save%d.tmp", slot);
    platform::IFileSystem& files = platform::Files();
    files.Remove(temporary);  // a leftover of a save that failed
    const bool written = WriteLines(temporary, gameplay::SaveLines(save)) && files.Rename(temporary, path);
    if (!written) {
        files.Remove(temporary);
        PlaySoundOf("kick.wav");
        return false;
    }
    PlaySoundOf("stab2.wav");
    return true;
}

bool Scene_GameMain::LoadGame(int slot) {
    gameplay::SaveData save;
    {
        SvFileReader file;
        if (!file.Open(SlotPath("save%d.dat", slot).c_str(), OPEN_EXISTING) || file.ReadAll() != 0) return false;
        const char* bytes = file.Lock();
        if (!bytes) return false;
        const bool complete = gameplay::ReadSave(bytes, static_cast<int>(file.GetSize()), save);
        file.Unlock();
        // A save cut short changes nothing: the new game starts as if there
        // were none.
        if (!complete) return false;
    }

    CMyApp& app = GetMyApp();
    if (!save.music.empty()) app.GetBGM().PlayMIDI(gameplay::MusicFileOf(save.music).c_str(), true);
    std::copy(save.flags, save.flags + gameplay::kSaveFlagCount, Flag);
    CrystalRecord = std::move(save.crystals);

    Realm = Flag[FLAG_REALM];
    Stage = Flag[FLAG_STAGE];
    ScrollX = Flag[FLAG_SCROLLX];
    ScrollY = Flag[FLAG_SCROLLY];
    AssignedStage = AssignedStageOf(Stage);
    PreviousAssignedStage = AssignedStage;
    // A held jump key does not jump until it is released.
    JumpState = JUMP_LANDED;
    WarpMode = WARP_NONE;
    FadeCounter = 0;

    app.LoadRealm(Realm);
    ResetStage(Stage);
    return true;
}
