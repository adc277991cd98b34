// Leaving a stage and the game on disk: warps, the stage-start screen after
// them, and save%d.dat. Until they are written no save is read, so a load
// request starts a new game, and a scene that ends on top of the playing
// scene hands nothing back.
#include "Scene_GameMain.h"

void Scene_GameMain::OnResume(int /*endedId*/) {}

bool Scene_GameMain::LoadGame(int /*slot*/) { return false; }
