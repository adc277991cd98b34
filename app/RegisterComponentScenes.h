// Puts the shared scenes of the application shell into the scene factory's
// table: the message windows (6, 7), the next-page mark (22), the typewriter
// (23), the selection list (24), the key-wait prompt (25) and the message
// box (26).
#pragma once

void RegisterComponentScenes();
