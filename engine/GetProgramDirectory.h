// The program's folder as the game uses it: CP932, "\" separators and a
// trailing "\", so that names joined to it stay in the game's own form.
#pragma once

#include <string>

// Empty when the folder has no CP932 form (the program entry refuses to
// start in such a folder, see platform::CheckProgramDirectory).
std::string GetProgramDirectory();
