// libFuzzer target: the event scripts of one realm table. The input's
// first byte picks the nesting depth the scripts start at, the rest is
// RE10F.dat, read with the harness's one-line map of realm 10 by the
// application's LoadRealm. Then the first kScripts entries named
// "SCRIPT_<name>" are run by name, each by the event script scene (9) on a
// new scene manager for at most kFrames frames, on one playing scene that
// is never started and is emptied before every input. The message windows
// are answered: Return goes down and up every other frame. The ending is
// the story target's, so a stand-in that returns at once takes its place.
//   byte 0 bits 0-1  the depth: 0, ten below the nesting cap, the cap
//                    less one, the cap itself.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "gameplay/Scene_GameMain.h"
#include "support/SdlInput.h"
#include "gameplay/Scene_ScriptCall.h"

namespace {

constexpr int kRealm = Scene_GameMain::kStartRealm;
constexpr int kScripts = 8;
// A branch costs a frame: a script that branches into itself from depth 0
// stays below the cap; the deeper starts reach it.
constexpr int kFrames = 64;
constexpr std::string_view kPrefix = "SCRIPT_";

Scene_GameMain& Game() {
    // Never started and never destroyed after the harness.
    static Scene_GameMain& game = *new Scene_GameMain;
    return game;
}

void SetUp(fuzzsupport::GameHarness& harness) {
    static bool done = false;
    if (done) return;
    done = true;
    harness.StubScene(SCENE_ENDING);
}

// A new game's state in an empty stage with a few rows of each table, so
// that the row statements find rows in use.
void Empty(Scene_GameMain& g) {
    std::fill(std::begin(g.Flag), std::end(g.Flag), 0);
    g.Life = Scene_GameMain::kStartLife;
    g.MaxLife = Scene_GameMain::kStartLife;
    g.EnemyCount = 2;
    g.ItemCount = 2;
    g.CharaCount = 2;
    g.LineCount = g.CrystalCount = 0;
    g.CrystalRecord.clear();
    g.Realm = kRealm;
    g.Stage = Scene_GameMain::kStartStage;
    g.PendingWarp[0] = g.PendingWarp[1] = g.PendingWarp[2] = 0;
    g.WarpMode = 0;
}

int StartDepth(std::uint8_t options) {
    constexpr int cap = Scene_ScriptCall::kMaxDepth;
    const int depths[4] = {0, cap - 10, cap - 1, cap};
    return depths[options & 3];
}

// Return down on even frames, up on odd ones: a message window types its
// text out at one press and closes at the next.
void AnswerMessages(int frame) { testsupport::PushKey(SDL_SCANCODE_RETURN, frame % 2 == 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& harness = fuzzsupport::GameHarness::Get();
    SetUp(harness);
    CMyApp& app = harness.App();
    harness.WriteMaterialFile("RE" + std::to_string(kRealm) + "F.dat",
                              std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    app.GetRealmTable().clear();
    try {
        app.LoadRealm(kRealm);
    } catch (const char*) {
        std::abort();  // the map file is there: it always loads
    }
    std::vector<std::string> names;
    for (const auto& [key, script] : app.GetRealmTable()) {
        if (key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        names.push_back(key.substr(kPrefix.size()));
        if (names.size() == kScripts) break;
    }

    Scene_GameMain& game = Game();
    Empty(game);
    app.SetGameState(&game);
    const int depth = StartDepth(data[0]);
    for (const std::string& name : names) {
        fuzzsupport::GameHarness::SceneRun run;
        run.frames = kFrames;
        run.eachFrame = AnswerMessages;
        run.before = [&](SvSceneManager& manager) {
            SvSceneManager::Param* params = manager.GetParams();
            params[0] = reinterpret_cast<SvSceneManager::Param>(&name);
            params[1] = game.ToParam();
            params[4] = depth;
        };
        harness.StartScene(SCENE_SCRIPTCALL, run);
    }
    if (game.EnemyCount != 2 || game.ItemCount != 2 || game.CharaCount != 2) std::abort();
    app.SetGameState(nullptr);
    harness.ForgetBoxes();
    return 0;
}
