// Puts the shared scene components of the application shell into the scene
// factory's table: the next-page mark (22), the typewriter (23), the
// key-wait prompt (25) and the message box (26).
#pragma once

void RegisterComponentScenes();
