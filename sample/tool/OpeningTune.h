// "Ombrel_6.mid", the opening's tune: eight slow bars in A minor for flute,
// strings, bass and a bell, about 21 seconds, looped by the game.
#pragma once

#include "sample/tool/Midi.h"

namespace sample {

MidiSong MakeOpeningTune();

}  // namespace sample
