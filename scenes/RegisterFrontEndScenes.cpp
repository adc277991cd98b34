#include "RegisterFrontEndScenes.h"

#include "Scene_KsTitle.h"
#include "Scene_MapLoadTest.h"
#include "Scene_Opening.h"
#include "app/CMySceneFactory.h"

void RegisterFrontEndScenes() {
    CMySceneFactory::Register(SCENE_KSTITLE, []() -> CScene* { return new Scene_KsTitle; });
    CMySceneFactory::Register(SCENE_OPENING, []() -> CScene* { return new Scene_Opening; });
    CMySceneFactory::Register(SCENE_MAPLOADTEST, []() -> CScene* { return new Scene_MapLoadTest; });
}
