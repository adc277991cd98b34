/*
 * Enters a maker for each script scene under its identifier; this has to run before one of them is
 * requested from the factory.
 */
#include "RegisterScriptScenes.h"

#include "CScene_CustomTitleMenu.h"
#include "CScene_SSCScripter.h"
#include "Scene_SSCSample.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"

void RegisterScriptScenes() {
    CMySceneFactory::Register(SCENE_SSCSCRIPTER, &CMySceneFactory::Make<CScene_SSCScripter>);
    CMySceneFactory::Register(SCENE_SSCSAMPLE, &CMySceneFactory::Make<Scene_SSCSample>);
    CMySceneFactory::Register(SCENE_CUSTOMTITLEMENU, &CMySceneFactory::Make<CScene_CustomTitleMenu>);
}
