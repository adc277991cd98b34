// Sound effects: WAV files played with sndPlaySound, one at a time (a new
// sound stops the one before), through the program's audio output. Tests
// install a recorder in place of the real player.
#pragma once

#include <string>

#include "platform/Win32.h"

constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;
constexpr UINT SND_MEMORY = 0x0004;
constexpr UINT SND_LOOP = 0x0008;
constexpr UINT SND_NOSTOP = 0x0010;

namespace platform {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // `name` is a CP932 file name (see DataFile.h), nullptr to stop the
    // sound. TRUE when the sound started (or, for nullptr, stopped).
    virtual BOOL Play(const char* name, UINT flags) = 0;
};

ISoundPlayer& SoundPlayer();
// Installs a player (nullptr restores the real one). Not owned.
void SetSoundPlayer(ISoundPlayer* player);

}  // namespace platform

// Plays a WAV file. SND_ASYNC returns at once; without it the call waits
// for the end of the sound. SND_LOOP repeats it until the next call;
// SND_NOSTOP leaves a sound that still plays alone and fails. A file that
// is missing or not a WAV file plays nothing and gives FALSE (there is no
// system default sound to play in its place).
BOOL sndPlaySound(const char* name, UINT flags);
inline BOOL sndPlaySoundA(const char* name, UINT flags) { return sndPlaySound(name, flags); }
