/*
 * Plays WAV files on a single SDL_mixer channel and keeps the last decoded sound, so playing the
 * same file again skips reading and decoding. sndPlaySound goes to the installed player, or to the
 * one real player when there is none. The channel must be halted before the kept chunk is freed.
 */
#include "platform/sound/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "platform/sound/AudioInternal.h"
#include "platform/sound/AudioOutput.h"
#include "platform/system/Clock.h"
#include "platform/files/DataFile.h"

namespace platform {
namespace {

constexpr int kChannel = 0;  // every effect plays on this one channel

class SdlSoundPlayer : public ISoundPlayer {
public:
    BOOL Play(const char* name, UINT flags) override {
        if (!name) {
            Halt();
            return TRUE;
        }
        if (flags & SND_MEMORY) return FALSE;  // sounds are always files here
        if (!OpenAudioOutput()) return FALSE;
        // Tested before the file is looked up, so a refused call leaves the playing sound and the
        // kept chunk untouched.
        if ((flags & SND_NOSTOP) && m_chunk && Mix_Playing(kChannel)) return FALSE;
        std::string path = DataFilePath(name);
        if (path.empty()) {
            Halt();
            return FALSE;
        }
        if (path != m_path || !m_chunk) {
            std::vector<std::uint8_t> bytes;
            if (!ReadDataFile(name, bytes)) {
                Halt();
                return FALSE;
            }
            Halt();
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 1 makes the loader close rw even when it fails. The decoded chunk has its own
            // samples, so bytes may go away afterwards.
            Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            FreeChunk();
            if (!chunk) return FALSE;
            m_chunk = chunk;
            m_path = path;
        } else {
            Mix_HaltChannel(kChannel);
        }
        if (Mix_PlayChannel(kChannel, m_chunk, (flags & SND_LOOP) ? -1 : 0) < 0) return FALSE;
        // A looping sound has no end to wait for, so SND_LOOP returns at once even without
        // SND_ASYNC.
        if (!(flags & SND_ASYNC) && !(flags & SND_LOOP)) {
            while (Mix_Playing(kChannel)) Sleep(5);
        }
        return TRUE;
    }

    void Halt() {
        if (AudioOutputRate()) Mix_HaltChannel(kChannel);
    }

    void FreeChunk() {
        if (m_chunk) Mix_FreeChunk(m_chunk);  // the channel is halted first
        m_chunk = nullptr;
        m_path.clear();
    }

    void Shutdown() {
        Halt();
        FreeChunk();
    }

private:
    Mix_Chunk* m_chunk = nullptr;  // the last sound, kept for its next play
    std::string m_path;
};

SdlSoundPlayer& Real() {
    static SdlSoundPlayer p;
    return p;
}

ISoundPlayer* g_player = nullptr;

}  // namespace

ISoundPlayer& SoundPlayer() { return g_player ? *g_player : Real(); }
void SetSoundPlayer(ISoundPlayer* player) { g_player = player; }
// Acts on the real player even while another one is installed.
void ShutdownSoundEffects() { Real().Shutdown(); }

}  // namespace platform

BOOL sndPlaySound(const char* name, UINT flags) { return platform::SoundPlayer().Play(name, flags); }
