// How the playing scene and its scenes make a picture's background
// transparent: the colour of the top-left pixel becomes the colour key.
#pragma once

class SvDIB;

namespace gameplay {

// The second key colour of the enemy pictures: red 41, green 140, blue 90.
constexpr unsigned long kEnemyKeyColour = 0x5A8C29;

// Turns the colour key on and exchanges the palette entry holding the
// top-left pixel's colour with entry 0 (the pixels follow their colours),
// so that colour is the transparent one. A picture with no palette entry of
// that colour, or of more than 8 bits (no palette to exchange), keeps its
// pixels as they are.
void ApplyKeyRule(SvDIB& picture);
// The key rule, then the entry holding red 41, green 140, blue 90, when
// the palette has one, is exchanged with entry 0 as well.
void ApplyEnemyKeyRule(SvDIB& picture);
// Loads a picture of the material folder and keys it by the key rule.
// False (the picture left empty) when it does not load.
bool LoadKeyedPicture(SvDIB& picture, const char* name);

}  // namespace gameplay
