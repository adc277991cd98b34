// libFuzzer target: the story files, each read and shown line by line by
// its own scene. Byte 0 picks the scene (mod 4): the prologue with
// edmes0.dat, the ending with edmes2.dat, the epilogue with edmes1.dat,
// the prologue text in its own window with edmes0.dat; the rest is the
// file. Ctrl is held, as a player does to run through the
// story, so each line is typed out at once and answered; the scene runs
// until it hands over to the next one (a stand-in that returns) or for at
// most kFrames frames.
#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "GameHarness.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "scenes/Scene_Ending.h"
#include "scenes/Scene_Epilogue.h"
#include "scenes/Scene_Prologue.h"
#include "scenes/Scene_PrologueText.h"
#include "support/SdlInput.h"

namespace {

// About four frames a line.
constexpr int kFrames = 160;

struct Story {
    int scene;
    const char* file;
};

void SetUp(fuzzsupport::GameHarness& harness) {
    static bool done = false;
    if (done) return;
    done = true;
    // Where the story scenes hand over.
    for (int id : {SCENE_GAMEMAIN, SCENE_STAFFROLL, SCENE_CLEARED}) harness.StubScene(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& harness = fuzzsupport::GameHarness::Get();
    SetUp(harness);
    const Story stories[4] = {{SCENE_PROLOGUE, Scene_Prologue::kStory},
                              {SCENE_ENDING, Scene_Ending::kStory},
                              {SCENE_EPILOGUE, Scene_Epilogue::kStory},
                              {SCENE_PROLOGUETEXT, Scene_PrologueText::kStory}};
    const Story& story = stories[data[0] % 4];
    // Held from the first frame on, pressed anew each run whatever the
    // last one left in the key table.
    testsupport::PushKey(SDL_SCANCODE_LCTRL, true);
    harness.WriteMaterialFile(story.file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    fuzzsupport::GameHarness::SceneRun run;
    run.frames = kFrames;
    harness.StartScene(story.scene, run);
    harness.ForgetBoxes();
    return 0;
}
