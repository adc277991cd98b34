// Puts the gameplay scenes into the scene factory's table: the playing
// scene (4), the event script (9) and the stage script (10).
#pragma once

void RegisterGameplayScenes();
