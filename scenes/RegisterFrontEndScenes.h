// Puts the front-end scenes into the scene factory's table: the maker logo
// (0) and the opening (1).
#pragma once

void RegisterFrontEndScenes();
