// libFuzzer target: the staff roll's credits edscr.dat. The staff roll is
// started on the file as the ending starts it, over a one-line map of its
// realm (the chip map has a target of its own), and every page line is
// then read at once (each page would last 240
// frames) until the file ends or 64 pages were read. The first page is
// drawn at a frame of each of its three phases, into a small view of the
// text's column (a whole screen of map and large turned text a frame costs
// the run most of its speed).
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "engine/SvDIB.h"
#include "engine/SvSceneManager.h"
#include "scenes/Scene_StaffRoll.h"

namespace {

constexpr int kPages = 64;
constexpr int kDrawnPages = 1;

// Carries out what the scene asked for; true when it is no longer the
// scene (the last line led to the epilogue).
bool Ended(SvSceneManager& manager, const SvScene* roll) {
    manager.ProcessRequest();
    return manager.GetScene() != roll;
}

// The column of the text lines, whichever half a page stands on.
SvDIB& View() {
    static SvDIB view;
    if (!view.GetWidth()) view.Create(120, 480, 32);
    return view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& harness = fuzzsupport::GameHarness::Get();
    static bool smallMap = false;
    if (!smallMap) {
        harness.WriteMaterialFile("m-map" + std::to_string(Scene_StaffRoll::kRealm) + ".dat", "1\r\n");
        smallMap = true;
    }
    harness.WriteMaterialFile(Scene_StaffRoll::kPages, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzsupport::GameHarness::SceneRun run;
    run.frames = 0;
    run.after = [&](SvSceneManager& manager) {
        auto* roll = dynamic_cast<Scene_StaffRoll*>(manager.GetScene());
        if (!roll) return;  // the file ended: the epilogue runs
        for (int page = 0; page < kPages && !Ended(manager, roll); ++page) {
            for (int i = 0; i < Scene_StaffRoll::kLines; ++i)
                if (roll->GetLine(i).size() >= static_cast<std::size_t>(Scene_StaffRoll::kPageLineBytes)) std::abort();
            // The fly-in, the still page and the fly-out.
            for (int frame : {1, 100, 200}) {
                while (roll->GetFrame() < frame) roll->Check();
                if (page < kDrawnPages) roll->OnDraw(&View());
            }
            while (roll->GetFrame() != 0) roll->Check();  // the next page is read at frame 240
        }
    };
    harness.StartScene(SCENE_STAFFROLL, run);
    harness.ForgetBoxes();
    return 0;
}
