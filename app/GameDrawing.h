// The application's map and fade drawing, on the pictures it is handed.
#pragma once

class CChipMap;
class SvDIB;

// The 640 by 480 window of the map whose top-left map pixel is (mapX, mapY).
void DrawMapOn(CChipMap& map, SvDIB* target, int mapX, int mapY);

// The top-left corner of the fade picture's tile for a level (0 to 128, 128
// the first phase; higher and lower levels pick tiles by the same
// arithmetic).
void FadeTileOrigin(int level, int& x, int& y);
// Covers the target with the level's 32 by 32 tile of the fade picture,
// whose colour key applies. An empty fade picture draws nothing.
void DrawFadeOn(SvDIB* fade, SvDIB* target, int level);

// After loading "fade.bmp": colour key on, and when palette entry 0 is black
// entries 0 and 1 are exchanged with the pixels that use them, so that black
// stays opaque and the colour of entry 1 becomes the transparent one.
void PrepareFadePicture(SvDIB& fade);
