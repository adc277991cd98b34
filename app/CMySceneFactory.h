// The game's scene factory over all 27 scene identifiers. Each scene's
// library registers its constructor in the table; an identifier with no
// constructor behaves as an unknown one.
#pragma once

#include <new>

#include "CScene.h"
#include "SceneId.h"
#include "engine/SceneFactory.h"

class CMySceneFactory : public SceneFactory {
public:
    using Constructor = CScene* (*)();

    // Every scene it makes is a CScene.
    CScene* CreateScene(int id) override;

    // Fills one entry of the table shared by every factory object.
    static void Register(int id, Constructor ctor);
    static Constructor Registered(int id);
    // Empties the table (tests).
    static void ClearRegistrations();

    // The constructor to register for a scene class: none when the memory
    // cannot be had; an exception from the class's constructor passes on.
    template <class Scene>
    static CScene* Make() {
        return new (std::nothrow) Scene;
    }
};
