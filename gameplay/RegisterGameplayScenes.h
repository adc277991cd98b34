// Puts the gameplay scenes into the scene factory's table: the playing
// scene (4) and the event script (9).
#pragma once

void RegisterGameplayScenes();
