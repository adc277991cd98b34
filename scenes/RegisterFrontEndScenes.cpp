/*
 * Fills the scene factory's table by pairing each scene number with the address of a Make function
 * for one scene class. No scene is built here; the table only receives the means to build one. The
 * call has to come before the factory is first asked for one of these numbers.
 */
#include "RegisterFrontEndScenes.h"

#include "Scene_Cleared.h"
#include "Scene_Ending.h"
#include "Scene_Epilogue.h"
#include "Scene_FontTest.h"
#include "Scene_KsTitle.h"
#include "Scene_MapLoadTest.h"
#include "Scene_Opening.h"
#include "Scene_Prologue.h"
#include "Scene_PrologueText.h"
#include "Scene_StaffRoll.h"
#include "Scene_TitleMenu.h"
#include "app/CMySceneFactory.h"

// To add a scene, include its header above and add a line here; number and class must match, since
// the compiler accepts any pairing of them.
void RegisterFrontEndScenes() {
    CMySceneFactory::Register(SCENE_KSTITLE, &CMySceneFactory::Make<Scene_KsTitle>);
    CMySceneFactory::Register(SCENE_OPENING, &CMySceneFactory::Make<Scene_Opening>);
    CMySceneFactory::Register(SCENE_TITLEMENU, &CMySceneFactory::Make<Scene_TitleMenu>);
    CMySceneFactory::Register(SCENE_MAPLOADTEST, &CMySceneFactory::Make<Scene_MapLoadTest>);
    CMySceneFactory::Register(SCENE_PROLOGUE, &CMySceneFactory::Make<Scene_Prologue>);
    CMySceneFactory::Register(SCENE_ENDING, &CMySceneFactory::Make<Scene_Ending>);
    CMySceneFactory::Register(SCENE_EPILOGUE, &CMySceneFactory::Make<Scene_Epilogue>);
    CMySceneFactory::Register(SCENE_STAFFROLL, &CMySceneFactory::Make<Scene_StaffRoll>);
    CMySceneFactory::Register(SCENE_CLEARED, &CMySceneFactory::Make<Scene_Cleared>);
    // Neither is requested by the game's flow: the font test changes to the
    // prologue text, which returns at its end.
    CMySceneFactory::Register(SCENE_FONTTEST, &CMySceneFactory::Make<Scene_FontTest>);
    CMySceneFactory::Register(SCENE_PROLOGUETEXT, &CMySceneFactory::Make<Scene_PrologueText>);
}
