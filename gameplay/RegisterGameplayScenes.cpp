#include "RegisterGameplayScenes.h"

#include "Scene_GameMain.h"
#include "app/CMySceneFactory.h"

void RegisterGameplayScenes() {
    CMySceneFactory::Register(SCENE_GAMEMAIN, []() -> CScene* { return new Scene_GameMain; });
}
