// The sounds and tunes of play.
//   fall.wav   a warp starts          puu1.wav  a jump, an item taken
//   STAB1.wav  hit by an enemy, a block broken (also named "stab1.wav")
//   STAB2.wav  a spike, a save (also named "stab2.wav")
//   miss.wav   a bubble bursts        bell.wav  an event's chime (PLAYWAVE)
//   Ombrel_2.mid  the cave's tune     Ombrel_3.mid  the ruins' tune
//   end3.mid      game over (and the annex's NOBGM), short
//   void.mid      silence: tovan's ending text plays it
#pragma once

#include "sample/tool/Midi.h"
#include "sample/tool/Wav.h"

namespace sample {

Samples MakeFallSound();
Samples MakeJumpSound();
Samples MakeHitSound();
Samples MakeSpikeSound();
Samples MakeMissSound();
Samples MakeBellSound();

MidiSong MakeCaveTune();
MidiSong MakeRuinsTune();
MidiSong MakeGameOverTune();
MidiSong MakeSilence();

}  // namespace sample
