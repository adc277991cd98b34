// Puts the gameplay scenes into the scene factory's table: the playing
// scene (4), the save point (5), the game over (8), the event script (9),
// the stage script (10) and the pause (11).
#pragma once

void RegisterGameplayScenes();
