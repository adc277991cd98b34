#include "RegisterGameplayScenes.h"

#include "Scene_GameMain.h"
#include "Scene_ScriptCall.h"
#include "app/CMySceneFactory.h"

void RegisterGameplayScenes() {
    CMySceneFactory::Register(SCENE_GAMEMAIN, []() -> CScene* { return new Scene_GameMain; });
    CMySceneFactory::Register(SCENE_SCRIPTCALL, []() -> CScene* { return new Scene_ScriptCall; });
}
