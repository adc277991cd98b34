// The frame's play: Check (counters, play time, the warp fade) and Update
// (input, the player's movement through the chip map, touches, enemies and
// characters). Until they are written a frame of play changes nothing.
#include "Scene_GameMain.h"

void Scene_GameMain::Check() {}

void Scene_GameMain::Update() {}
