#include "RegisterFrontEndScenes.h"

#include "Scene_Cleared.h"
#include "Scene_KsTitle.h"
#include "Scene_MapLoadTest.h"
#include "Scene_Opening.h"
#include "Scene_StaffRoll.h"
#include "app/CMySceneFactory.h"

void RegisterFrontEndScenes() {
    CMySceneFactory::Register(SCENE_KSTITLE, []() -> CScene* { return new Scene_KsTitle; });
    CMySceneFactory::Register(SCENE_OPENING, []() -> CScene* { return new Scene_Opening; });
    CMySceneFactory::Register(SCENE_MAPLOADTEST, []() -> CScene* { return new Scene_MapLoadTest; });
    CMySceneFactory::Register(SCENE_STAFFROLL, []() -> CScene* { return new Scene_StaffRoll; });
    CMySceneFactory::Register(SCENE_CLEARED, []() -> CScene* { return new Scene_Cleared; });
}
