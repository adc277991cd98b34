// Makes a scene from its identifier; the scene manager owns what it makes.
#pragma once

class CScene;

class SceneFactory {
public:
    virtual ~SceneFactory() = default;
    // A new, not yet linked or initialised scene, or none.
    virtual CScene* CreateScene(int id) = 0;
};
