// Cost of one scene-manager frame: the main loop runs this up to 35 times
// a second, with frame skipping more.
#include <benchmark/benchmark.h>

#include "app/CScene.h"
#include "engine/SceneFactory.h"
#include "engine/SvSceneManager.h"

namespace {

class Idle : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

class Factory : public SceneFactory {
public:
    CScene* CreateScene(int) override { return new Idle; }
};

void BM_SceneFrame(benchmark::State& state) {
    Factory f;
    SvSceneManager mgr(&f);
    mgr.ChangeSceneNow(1);
    for (auto _ : state) benchmark::DoNotOptimize(mgr.Frame(nullptr));
}
BENCHMARK(BM_SceneFrame);

}  // namespace

BENCHMARK_MAIN();
