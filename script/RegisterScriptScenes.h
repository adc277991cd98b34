// Puts the script scenes into the scene factory's table. No scene of the
// game's flow requests them; they stay available by their identifiers.
#pragma once

void RegisterScriptScenes();
