// What the scene manager needs of a scene: the operations it calls, in the
// order of their slots, and the two links it sets right before OnInit. The
// game's scenes derive from CScene, which holds the links and gives the
// empty base bodies; the manager knows scenes only through this interface.
#pragma once

class SvDIB;
class SvSceneManager;

class SvScene {
public:
    SvScene() = default;
    virtual ~SvScene() = default;
    SvScene(const SvScene&) = delete;
    SvScene& operator=(const SvScene&) = delete;

    // Once, right after the scene is made and linked.
    virtual void OnInit() = 0;
    // Per frame: input and motion, after Check when Check posted nothing.
    virtual void Update() = 0;
    // First call of every frame: timers, animation steps, end conditions.
    virtual void Check() = 0;
    // Drawn frames only, and only when no request is pending.
    virtual void OnDraw(SvDIB* target) = 0;
    // The child scene above this one returned.
    virtual void OnResume(int endedId) = 0;

    // The manager that runs the scene, and the scene below it when it was
    // started with a call-and-keep request (none otherwise).
    virtual void SetManager(SvSceneManager* manager) = 0;
    virtual void SetParent(SvScene* parent) = 0;
};
