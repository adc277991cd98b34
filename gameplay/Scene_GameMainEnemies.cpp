// What the player touches in a frame (items, enemies, crystals) and the
// stage's figures that move on their own: the enemies by type, some steered
// by an action script, and the characters that patrol or follow a movement
// script.
#include "Scene_GameMain.h"

bool Scene_GameMain::CheckTouch() { return false; }

void Scene_GameMain::UpdateEnemies() {}

void Scene_GameMain::UpdateCharas() {}
