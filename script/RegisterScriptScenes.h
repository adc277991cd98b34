// Puts the script scenes into the scene factory's table: the scene-script
// scripter (19), its sample launcher (20) and the custom title menu (18).
// No scene of the game's flow requests them.
#pragma once

void RegisterScriptScenes();
