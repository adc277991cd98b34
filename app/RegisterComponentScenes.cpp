#include "RegisterComponentScenes.h"

#include "CMySceneFactory.h"
#include "CSceneMessageBox.h"
#include "CSceneTypeText.h"
#include "CSceneWaitMark.h"
#include "CSceneWaitPrompt.h"

void RegisterComponentScenes() {
    CMySceneFactory::Register(SCENE_WAITMARK, []() -> CScene* { return new CSceneWaitMark; });
    CMySceneFactory::Register(SCENE_TYPETEXT, []() -> CScene* { return new CSceneTypeText; });
    CMySceneFactory::Register(SCENE_WAITPROMPT, []() -> CScene* { return new CSceneWaitPrompt; });
    CMySceneFactory::Register(SCENE_MESSAGEBOX, []() -> CScene* { return new CSceneMessageBox; });
}
