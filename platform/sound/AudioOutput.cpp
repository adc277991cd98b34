/*
 * Opens SDL2_mixer's device on demand and feeds it music from one installed renderer. The request
 * is kept in shared state, so a renderer may be set before the device opens. The audio thread
 * reads a separate copy, rewritten only while the hook is detached. Shutdown silences the output
 * before the synthesizer and effects are released, then closes the device and resets the state.
 */
#include "platform/sound/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/sound/AudioInternal.h"

namespace platform {
namespace {

struct Output {
    bool open = false;
    int rate = 0;
    MusicRenderer renderer = nullptr;
    void* user = nullptr;
};

Output& O() {
    static Output o;
    return o;
}

struct Hook {
    MusicRenderer renderer;
    void* user;
};
Hook g_hook{nullptr, nullptr};

// len counts bytes and a frame is two 16-bit samples, so 4096 bytes ask for 1024 frames.
void MixThunk(void* udata, Uint8* stream, int len) {
    auto* hook = static_cast<Hook*>(udata);
    hook->renderer(hook->user, reinterpret_cast<std::int16_t*>(stream), len / 4);
}

}  // namespace

bool OpenAudioOutput() {
    Output& o = O();
    if (o.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no audio system: %s\n", SDL_GetError());
        return false;
    }
    // 16-bit stereo exactly (the renderers write that), any rate.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        std::fprintf(stderr, "audio: no audio output: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate than the 44100 requested, so the actual one is kept.
    Mix_QuerySpec(&freq, &format, &channels);
    Mix_AllocateChannels(8);
    o.open = true;
    o.rate = freq;
    // Hooks up a renderer stored while the output was closed. open must already be true, or
    // SetMusicRenderer returns early.
    if (o.renderer) SetMusicRenderer(o.renderer, o.user);
    return true;
}

int AudioOutputRate() { return O().open ? O().rate : 0; }

void SetMusicRenderer(MusicRenderer renderer, void* user) {
    Output& o = O();
    o.renderer = renderer;
    o.user = user;
    if (!o.open) return;
    // The mixer holds the audio lock while it swaps the hook, so the old
    // renderer is not running once this returns.
    Mix_HookMusic(nullptr, nullptr);
    if (!renderer) return;
    g_hook = Hook{renderer, user};
    Mix_HookMusic(MixThunk, &g_hook);
}

bool RenderMusic(std::int16_t* stereo, int frames) {
    Output& o = O();
    if (!o.renderer || !stereo || frames <= 0) return false;
    o.renderer(o.user, stereo, frames);
    return true;
}

void ShutdownAudio() {
    Output& o = O();
    if (o.open) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
    }
    ShutdownMidiSynth();
    ShutdownSoundEffects();
    if (o.open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    o = Output{};
}

}  // namespace platform
