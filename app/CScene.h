// Base of every scene: the scene manager drives it once a frame through the
// scene interface of the engine (the operations below, in this order of
// slots), after linking it to itself and to its parent.
#pragma once

#include "engine/SvScene.h"
#include "engine/SvSceneManager.h"

class SvDIB;

class CScene : public SvScene {
public:
    CScene() = default;
    ~CScene() override;

    void OnInit() override {}
    void Update() override {}
    void Check() override {}
    void OnDraw(SvDIB* target) override = 0;
    void OnResume(int /*endedId*/) override {}

    SvSceneManager* GetManager() const { return m_manager; }
    CScene* GetParent() const { return m_parent; }
    void SetManager(SvSceneManager* manager) override { m_manager = manager; }
    // Every scene of the game is a CScene; anything else is no parent.
    void SetParent(SvScene* parent) override { m_parent = dynamic_cast<CScene*>(parent); }
    void ReturnScene() {
        if (m_manager) m_manager->ReturnScene();
    }

    // Shared OnDraw bodies.
    // The overlay scenes show the scene below them unchanged.
    void DrawParent(SvDIB* target);
    // Scenes whose content is drawn by embedded or child scenes clear the
    // whole target (to its colour key).
    void ClearTarget(SvDIB* target);

private:
    SvSceneManager* m_manager = nullptr;
    CScene* m_parent = nullptr;
};
