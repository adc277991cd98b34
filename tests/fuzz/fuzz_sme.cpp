// libFuzzer target: the layered map Test.sme of the map-load test. The
// input is the file in the program folder; the map-load test scene (21)
// loads it with the sample's chip picture and draws it once, a frame into
// the game's back surface. A map that does not load ends the run with the
// scene's message, as the program would.
#include <cstdlib>
#include <string_view>

#include "GameHarness.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "scenes/Scene_MapLoadTest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& harness = fuzzsupport::GameHarness::Get();
    harness.WriteProgramFile(Scene_MapLoadTest::kMapFile, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzsupport::GameHarness::SceneRun run;
    run.frames = 1;
    run.after = [](SvSceneManager& manager) {
        auto* test = dynamic_cast<Scene_MapLoadTest*>(manager.GetScene());
        if (!test) std::abort();  // it loaded, or threw
        CSMEMap& map = test->GetMap();
        for (int i = 0; i < map.GetLayerCount(); ++i) {
            const CSMEMap::Layer* layer = map.GetLayer(i);
            if (!layer) std::abort();
            const bool empty = layer->width <= 0 || layer->height <= 0;
            if (layer->cells.size() != (empty ? 0u : static_cast<std::size_t>(layer->width) * layer->height))
                std::abort();
        }
    };
    harness.StartScene(SCENE_MAPLOADTEST, run);
    harness.ForgetBoxes();
    return 0;
}
