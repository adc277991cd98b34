#include "RegisterGameplayScenes.h"

#include "Scene_GameMain.h"
#include "Scene_GameOver.h"
#include "Scene_Pause.h"
#include "Scene_ScriptCall.h"
#include "Scene_StageScript.h"
#include "Scene_StageStart.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"

void RegisterGameplayScenes() {
    CMySceneFactory::Register(SCENE_GAMEMAIN, &CMySceneFactory::Make<Scene_GameMain>);
    CMySceneFactory::Register(SCENE_STAGESTART, &CMySceneFactory::Make<Scene_StageStart>);
    CMySceneFactory::Register(SCENE_GAMEOVER, &CMySceneFactory::Make<Scene_GameOver>);
    CMySceneFactory::Register(SCENE_SCRIPTCALL, &CMySceneFactory::Make<Scene_ScriptCall>);
    CMySceneFactory::Register(SCENE_STAGESCRIPT, &CMySceneFactory::Make<Scene_StageScript>);
    CMySceneFactory::Register(SCENE_PAUSE, &CMySceneFactory::Make<Scene_Pause>);
}
