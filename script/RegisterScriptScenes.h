// Puts the script scenes into the scene factory's table: the scene-script
// scripter (19) and its sample launcher (20).
#pragma once

void RegisterScriptScenes();
