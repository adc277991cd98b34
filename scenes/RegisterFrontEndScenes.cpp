#include "RegisterFrontEndScenes.h"

#include "Scene_KsTitle.h"
#include "Scene_Opening.h"
#include "app/CMySceneFactory.h"

void RegisterFrontEndScenes() {
    CMySceneFactory::Register(SCENE_KSTITLE, &CMySceneFactory::Make<Scene_KsTitle>);
    CMySceneFactory::Register(SCENE_OPENING, &CMySceneFactory::Make<Scene_Opening>);
}
