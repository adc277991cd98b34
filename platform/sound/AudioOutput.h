// The one audio output of the program: SDL2_mixer's device, opened on first
// use. Music is rendered into it through the mixer's music hook, sound
// effects play on its channels.
#pragma once

#include <cstdint>

namespace platform {

// Opens the output when it is not open yet; true when it is open.
bool OpenAudioOutput();
// The output's sample rate (frames per second), 0 while closed.
int AudioOutputRate();

// Installs the function that renders music: it fills `frames` frames of
// interleaved 16-bit stereo. nullptr removes it. Runs on the audio thread.
using MusicRenderer = void (*)(void* user, std::int16_t* stereo, int frames);
void SetMusicRenderer(MusicRenderer renderer, void* user);
// Renders `frames` frames of music through the installed renderer, as the
// output does, into `stereo` (what a test reads the music from); false,
// leaving it untouched, while none is installed.
bool RenderMusic(std::int16_t* stereo, int frames);

// Stops all sound, frees the synthesizer and the effects and closes the
// output (the end of the run, and tests).
void ShutdownAudio();

}  // namespace platform
