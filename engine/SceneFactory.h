// Makes a scene from its identifier; the scene manager owns what it makes.
#pragma once

class SvScene;

class SceneFactory {
public:
    virtual ~SceneFactory() = default;
    // A new, not yet linked or initialised scene, or none.
    virtual SvScene* CreateScene(int id) = 0;
};
