// Base of every scene: the scene manager drives it once a frame through
// these operations, in this order of slots.
#pragma once

#include "engine/SvSceneManager.h"

class SvDIB;

class CScene {
public:
    CScene() = default;
    virtual ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    virtual void OnInit() {}
    virtual void Update() {}
    virtual void Check() {}
    virtual void OnDraw(SvDIB* target) = 0;
    virtual void OnResume(int /*endedId*/) {}

    SvSceneManager* GetManager() const { return m_manager; }
    CScene* GetParent() const { return m_parent; }
    void SetManager(SvSceneManager* manager) { m_manager = manager; }
    void SetParent(CScene* parent) { m_parent = parent; }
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
