// Puts the gameplay scenes into the scene factory's table: the playing
// scene (4).
#pragma once

void RegisterGameplayScenes();
