// Puts the front-end scenes into the scene factory's table: the maker logo
// (0), the opening (1), the staff roll (13), the cleared screen (15) and the
// map-load test (21).
#pragma once

void RegisterFrontEndScenes();
