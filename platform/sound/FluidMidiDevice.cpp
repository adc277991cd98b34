// The real MIDI device: one FluidSynth synthesizer for the whole run with
// the soundfont loaded once, driven by our own sequencer inside the mixer's
// music hook. Starting a piece only swaps the event list under the lock, so
// it costs no soundfont load and no file parse on the audio thread.
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

#include "platform/sound/AudioInternal.h"
#include "platform/sound/AudioOutput.h"
#include "platform/sound/MidiDevice.h"

namespace platform {
namespace {

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class FluidMidiDevice : public IMidiDevice {
public:
    ~FluidMidiDevice() override { Shutdown(); }

    MCIERROR Prepare() override {
        if (m_synth) return 0;
        if (m_failed) return MCIERR_SEQ_PORT_INUSE;
        m_failed = true;  // one attempt per run: a missing output or soundfont stays missing
        if (!OpenAudioOutput()) return MCIERR_SEQ_PORT_INUSE;
        std::string font = FindSoundFont();
        if (font.empty()) {
            std::fprintf(stderr, "midi: no General MIDI soundfont is installed (timgm6mb-soundfont)\n");
            return MCIERR_SEQ_PORT_INUSE;
        }
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        m_rate = AudioOutputRate();
        m_settings = new_fluid_settings();
        fluid_settings_setnum(m_settings, "synth.sample-rate", m_rate);
        fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);  // our own lock serialises every call
        fluid_synth_t* synth = new_fluid_synth(m_settings);
        const int fontId = synth ? fluid_synth_sfload(synth, font.c_str(), 1) : FLUID_FAILED;
        if (fontId == FLUID_FAILED) {
            std::fprintf(stderr, "midi: cannot load the soundfont %s\n", font.c_str());
            if (synth) delete_fluid_synth(synth);
            delete_fluid_settings(m_settings);
            m_settings = nullptr;
            return MCIERR_SEQ_PORT_INUSE;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_synth = synth;
            // Kept loaded for the whole run; whichever synthesizer holds it
            // last frees it.
            m_sfont = fluid_synth_get_sfont_by_id(synth, fontId);
        }
        SetMusicRenderer(&FluidMidiDevice::RenderThunk, this);
        m_failed = false;
        return 0;
    }

    MCIERROR Start(std::shared_ptr<const MidiSong> song, std::uint32_t fromMs, std::uint32_t toMs, EndHandler onEnd) override {
        if (MCIERROR e = Prepare()) return e;
        if (!song) return MCIERR_INVALID_FILE;
        std::shared_ptr<const MidiSong> old;
        EndHandler oldHandler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            fluid_synth_system_reset(m_synth);
            std::uint64_t fromUs = std::uint64_t{fromMs} * 1000u;
            std::size_t next = 0;
            // Controllers, programs and system exclusives before the start
            // position still set up the channels; notes are not played.
            while (next < song->events.size() && song->events[next].timeUs < fromUs) {
                const MidiEvent& e = song->events[next++];
                std::uint8_t kind = e.status & 0xF0;
                if (kind != 0x80 && kind != 0x90 && kind != 0xA0) Dispatch(*song, e);
            }
            std::uint64_t endUs = song->lengthUs;
            if (toMs && std::uint64_t{toMs} * 1000u < endUs) endUs = std::uint64_t{toMs} * 1000u;
            old = std::move(m_song);
            oldHandler = std::move(m_onEnd);
            m_song = std::move(song);
            m_next = next;
            m_pos = FramesAt(fromUs);
            m_end = FramesAt(endUs);
            m_onEnd = std::move(onEnd);
            m_playing = true;
        }
        return 0;  // the old piece and its handler are released here, off the audio thread
    }

    void Stop() override {
        std::shared_ptr<const MidiSong> old;
        EndHandler oldHandler;
        fluid_synth_t* retired = nullptr;
        // Made outside the lock: the audio thread goes on meanwhile. Until
        // it has the soundfont its channels find no instruments, which is
        // no news worth a warning.
        fluid_synth_t* fresh = nullptr;
        if (m_synth && m_settings) {
            fluid_log_function_t warn = fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
            fresh = new_fluid_synth(m_settings);
            fluid_set_log_function(FLUID_WARN, warn, nullptr);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_playing = false;
            old = std::move(m_song);
            oldHandler = std::move(m_onEnd);
            if (m_synth) {
                fluid_synth_all_sounds_off(m_synth, -1);
                // Silent at once: cutting the voices leaves about a second
                // of reverb and chorus in the effect units, which no reset
                // clears. A new synthesizer takes over the loaded soundfont.
                if (fresh && m_sfont && AddFont(fresh)) {
                    // The old one's channels lose their instruments: no news either.
                    fluid_log_function_t warn = fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
                    fluid_synth_remove_sfont(m_synth, m_sfont);
                    fluid_set_log_function(FLUID_WARN, warn, nullptr);
                    retired = m_synth;
                    m_synth = fresh;
                    fresh = nullptr;
                }
            }
        }
        if (retired) delete_fluid_synth(retired);
        if (fresh) delete_fluid_synth(fresh);
    }

    bool IsPlaying() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_playing;
    }

    void Shutdown() {
        SetMusicRenderer(nullptr, nullptr);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playing = false;
        m_song.reset();
        m_onEnd = nullptr;
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
        m_synth = nullptr;
        m_sfont = nullptr;
        m_settings = nullptr;
        m_failed = false;
    }

private:
    // Gives the loaded soundfont to a new synthesizer, without the warnings
    // of the channels that had none before.
    bool AddFont(fluid_synth_t* synth) {
        fluid_log_function_t warn = fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        const bool ok = fluid_synth_add_sfont(synth, m_sfont) != FLUID_FAILED;
        fluid_set_log_function(FLUID_WARN, warn, nullptr);
        return ok;
    }

    std::uint64_t FramesAt(std::uint64_t us) const {
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(us) * static_cast<unsigned>(m_rate)) / 1000000u);
    }

    void Dispatch(const MidiSong& song, const MidiEvent& e) {
        int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80: fluid_synth_noteoff(m_synth, ch, e.data1); break;
        case 0x90:
            if (e.data2) fluid_synth_noteon(m_synth, ch, e.data1, e.data2);
            else fluid_synth_noteoff(m_synth, ch, e.data1);
            break;
        case 0xA0: fluid_synth_key_pressure(m_synth, ch, e.data1, e.data2); break;
        case 0xB0: fluid_synth_cc(m_synth, ch, e.data1, e.data2); break;
        case 0xC0: fluid_synth_program_change(m_synth, ch, e.data1); break;
        case 0xD0: fluid_synth_channel_pressure(m_synth, ch, e.data1); break;
        case 0xE0: fluid_synth_pitch_bend(m_synth, ch, e.data1 | (e.data2 << 7)); break;
        case 0xF0:
            if (e.sysexLength)
                fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(song.sysex.data() + e.sysexOffset),
                                  static_cast<int>(e.sysexLength), nullptr, nullptr, nullptr, 0);
            break;
        default: break;
        }
    }

    static void RenderThunk(void* user, std::int16_t* out, int frames) {
        static_cast<FluidMidiDevice*>(user)->Render(out, frames);
    }

    // Renders in pieces between events, so every event sounds at its own
    // sample and not at the start of the block.
    void Render(std::int16_t* out, int frames) {
        EndHandler ended;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_synth) return;
            int done = 0;
            while (done < frames) {
                int chunk = frames - done;
                if (m_playing && m_song) {
                    const auto& ev = m_song->events;
                    while (m_next < ev.size() && FramesAt(ev[m_next].timeUs) <= m_pos) Dispatch(*m_song, ev[m_next++]);
                    if (m_pos >= m_end) {
                        // The natural end: the piece is over, its notes are let go.
                        m_playing = false;
                        fluid_synth_all_notes_off(m_synth, -1);
                        ended = std::move(m_onEnd);
                        m_onEnd = nullptr;
                    } else {
                        std::uint64_t until = m_end;
                        if (m_next < ev.size()) until = std::min(until, FramesAt(ev[m_next].timeUs));
                        if (until - m_pos < static_cast<std::uint64_t>(chunk)) chunk = static_cast<int>(until - m_pos);
                    }
                }
                if (chunk <= 0) continue;
                fluid_synth_write_s16(m_synth, chunk, out + done * 2, 0, 2, out + done * 2, 1, 2);
                if (m_playing) m_pos += static_cast<std::uint64_t>(chunk);
                done += chunk;
            }
        }
        // Outside the lock: the handler only posts a message.
        if (ended) ended();
    }

    std::mutex m_mutex;  // the audio lock: held while rendering and while pieces change
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_sfont_t* m_sfont = nullptr;  // the soundfont, loaded once
    bool m_failed = false;
    int m_rate = 44100;
    std::shared_ptr<const MidiSong> m_song;
    std::size_t m_next = 0;
    std::uint64_t m_pos = 0;
    std::uint64_t m_end = 0;
    bool m_playing = false;
    EndHandler m_onEnd;
};

FluidMidiDevice& Real() {
    static FluidMidiDevice d;
    return d;
}

IMidiDevice* g_device = nullptr;

}  // namespace

IMidiDevice& MidiDevice() { return g_device ? *g_device : Real(); }
void SetMidiDevice(IMidiDevice* device) { g_device = device; }

std::string FindSoundFont() {
    if (const char* env = std::getenv("OMBREL_SOUNDFONT"); env && *env) return FileExists(env) ? env : std::string();
    for (const char* p : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                          "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/soundfonts/default.sf2"}) {
        if (FileExists(p)) return p;
    }
    return {};
}

void ShutdownMidiSynth() { Real().Shutdown(); }

}  // namespace platform
