// The game picture: map, items, player, enemies, crystals, life, the warp
// fade, the stage plate and the frame-rate line. Until they are written the
// target keeps what it held.
#include "Scene_GameMain.h"

void Scene_GameMain::OnDraw(SvDIB* /*target*/) {}
