#include "RegisterGameplayScenes.h"

#include "Scene_GameMain.h"
#include "app/CMySceneFactory.h"

void RegisterGameplayScenes() {
    CMySceneFactory::Register(SCENE_GAMEMAIN, &CMySceneFactory::Make<Scene_GameMain>);
}
