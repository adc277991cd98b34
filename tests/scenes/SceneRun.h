// Runs front-end scenes through the real scene manager and factory with a
// fake host: each frame is numbered, requests are recorded with the frame
// that posted them, and the title menu (scene 2) is a stub that only shows
// it was reached.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeSceneHost.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "engine/SvDIB.h"
#include "engine/SvSceneManager.h"
#include "scenes/RegisterScenes.h"

namespace scenetest {

class StubScene : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

class RecordingManager : public SvSceneManager {
public:
    using SvSceneManager::SvSceneManager;
    void ChangeScene(int id) override {
        changes.push_back({frame, id});
        SvSceneManager::ChangeScene(id);
    }
    void ReturnScene() override {
        returns.push_back(frame);
        SvSceneManager::ReturnScene();
    }
    struct Change {
        int frame, id;
    };
    int frame = 0;
    std::vector<Change> changes;
    std::vector<int> returns;
};

class SceneRun {
public:
    SceneRun() {
        CMySceneFactory::ClearRegistrations();
        RegisterFrontEndScenes();
        CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* { return new StubScene; });
        surface.Create(640, 480, 32);
        manager = std::make_unique<RecordingManager>(&factory);
    }
    ~SceneRun() {
        manager.reset();
        CMySceneFactory::ClearRegistrations();
    }

    void Start(int id) { manager->ChangeSceneNow(id); }
    // One drawn frame; returns the texts drawn in it. True in `quit` when
    // the manager reported the end.
    std::vector<DrawnText> Frame(bool* quit = nullptr) {
        ++manager->frame;
        host.texts.clear();
        const bool q = manager->Frame(&surface);
        if (quit) *quit = q;
        return host.texts;
    }
    // Frames until the first change request or `limit` frames; the frame
    // of that request, or 0.
    int RunUntilChange(int limit) {
        while (manager->frame < limit && manager->changes.empty()) Frame();
        return manager->changes.empty() ? 0 : manager->changes.front().frame;
    }

    FakeSceneHost host;  // outlives the scenes
    CMySceneFactory factory;
    SvDIB surface;
    std::unique_ptr<RecordingManager> manager;
};

}  // namespace scenetest
