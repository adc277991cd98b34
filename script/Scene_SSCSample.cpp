/*
 * Launches the scripter on a sample script: the parameter slots are filled first, then the scene
 * is called.
 */
#include "Scene_SSCSample.h"

#include "app/SceneId.h"
#include "engine/SvSceneManager.h"

const char* const Scene_SSCSample::kSampleFile = "サンプル.ssc";

void Scene_SSCSample::OnInit() {
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    SvSceneManager::Param* params = manager->GetParams();
    params[0] = SCENE_SSCSCRIPTER;
    // Only the pointer is handed over; a literal lives as long as the program.
    params[1] = reinterpret_cast<SvSceneManager::Param>(kSampleFile);
    params[2] = reinterpret_cast<SvSceneManager::Param>("");
    params[3] = 0;
    params[4] = 0;
    manager->CallSceneKeepNow(SCENE_SSCSCRIPTER);
}
