// Puts the front-end scenes into the scene factory's table: the maker logo
// (0), the opening (1) and the map-load test (21).
#pragma once

void RegisterFrontEndScenes();
