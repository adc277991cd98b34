// The ending's files: the staff roll's tune "Ombrel_8.mid", the chip map of
// realm 9 that the staff roll and the cleared screen show, and the cleared
// screen's face "f_ra001.bmp" and message window ("bod001.bmp" the frame,
// "bod002.bmp" the panel drawn half see-through over it). Palette entry 0
// of the face and the panel is the transparent colour; the frame's is 255
// (see MakeWindowFrame).
#pragma once

#include "sample/tool/Bytes.h"
#include "sample/tool/Midi.h"
#include "sample/tool/Picture.h"

namespace sample {

constexpr int kFaceSize = 112;
constexpr int kWindowWidth = 424;
constexpr int kWindowHeight = 112;

// Sixteen bars in C major for piano, strings, bass and a soft pad, about
// 40 seconds, looped through the staff roll.
MidiSong MakeEndingTune();

Picture MakeFacePicture();
Picture MakeWindowFrame();
Picture MakeWindowPanel();

// "m-map9.dat": 256 lines of 256 chip numbers separated by blanks, CR LF.
// Every band of 20 rows (one staff-roll background) has its own pattern of
// the chips 0 to 7.
Bytes MakeRealm9Map();

}  // namespace sample
