// The frame's play: Check (counters, play time, the warp fade) and Update
// (input, the player's movement through the chip map, touches, enemies and
// characters). Until they are written a frame of play runs only a warp's
// fade.
#include "Scene_GameMain.h"

void Scene_GameMain::Check() {
    // A warp's fade runs on while play stands still.
    StepWarpFade();
}

void Scene_GameMain::Update() {}
