#include "RegisterScriptScenes.h"

#include "CScene_CustomTitleMenu.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"

void RegisterScriptScenes() {
    CMySceneFactory::Register(SCENE_CUSTOMTITLEMENU, &CMySceneFactory::Make<CScene_CustomTitleMenu>);
}
