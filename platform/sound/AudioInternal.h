// Between the audio services of the platform: each releases what it holds
// on the audio output when the output shuts down.
#pragma once

namespace platform {

void ShutdownMidiSynth();
void ShutdownSoundEffects();

}  // namespace platform
