// Enters every scene library's scenes in the scene factory and hands the
// application object to the libraries that need it.
#pragma once

void RegisterScenes();
