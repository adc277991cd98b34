/*
 * Only the addresses of the two maker functions are stored, so no scene is built here.
 */
#include "RegisterGameplayScenes.h"

#include "Scene_GameMain.h"
#include "Scene_ScriptCall.h"
#include "app/CMySceneFactory.h"

void RegisterGameplayScenes() {
    CMySceneFactory::Register(SCENE_GAMEMAIN, &CMySceneFactory::Make<Scene_GameMain>);
    CMySceneFactory::Register(SCENE_SCRIPTCALL, &CMySceneFactory::Make<Scene_ScriptCall>);
}
