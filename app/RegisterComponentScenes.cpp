/*
 * Binds scene ids to Make functions, so that the factory can build these scenes from an id alone;
 * no scene is built here. It has to run before the first message window opens, since that window
 * asks its manager for SCENE_MESSAGEBOX by id.
 */
#include "RegisterComponentScenes.h"

#include "CMySceneFactory.h"
#include "CSceneMessageBox.h"
#include "CSceneSelectMap.h"
#include "CSceneTypeText.h"
#include "CSceneWaitMark.h"
#include "CSceneWaitPrompt.h"
#include "Scene_Message.h"
#include "Scene_MessageFace.h"

void RegisterComponentScenes() {
    CMySceneFactory::Register(SCENE_MESSAGE, &CMySceneFactory::Make<Scene_Message>);
    CMySceneFactory::Register(SCENE_MESSAGEFACE, &CMySceneFactory::Make<Scene_MessageFace>);
    CMySceneFactory::Register(SCENE_WAITMARK, &CMySceneFactory::Make<CSceneWaitMark>);
    CMySceneFactory::Register(SCENE_TYPETEXT, &CMySceneFactory::Make<CSceneTypeText>);
    CMySceneFactory::Register(SCENE_SELECTMAP, &CMySceneFactory::Make<CSceneSelectMap>);
    CMySceneFactory::Register(SCENE_WAITPROMPT, &CMySceneFactory::Make<CSceneWaitPrompt>);
    CMySceneFactory::Register(SCENE_MESSAGEBOX, &CMySceneFactory::Make<CSceneMessageBox>);
}
