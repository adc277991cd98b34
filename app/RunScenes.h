// The main scene loop: pumps window messages, runs the scene manager's
// logic-only and drawn frames and presents, from scene 1 until the program
// ends, a restart is requested or a message text stops it.
#pragma once

#include "MainLoopHost.h"

// Returns normally after a quit, a restart request or a message text (shown
// in the stop box; the restart flag is then cleared). Any other exception
// passes on, after every scene has been deleted.
void RunScenes(MainLoopHost& app);

// The stop box's text for a thrown message text.
extern const char* const kStopTextFormat;
