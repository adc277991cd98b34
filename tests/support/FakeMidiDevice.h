// A MIDI device that plays nothing: it records every start and stop, plays
// until told that the piece ended (Finish), and fails as scripted.
// Installed for its lifetime.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/MidiDevice.h"

namespace testsupport {

class FakeMidiDevice : public platform::IMidiDevice {
public:
    struct StartCall {
        std::string source;  // the file's path
        std::uint32_t fromMs;
        std::uint32_t toMs;
    };

    FakeMidiDevice();
    ~FakeMidiDevice() override;

    MCIERROR Prepare() override;
    MCIERROR Start(std::shared_ptr<const platform::MidiSong> song, std::uint32_t fromMs, std::uint32_t toMs,
                   EndHandler onEnd) override;
    void Stop() override;
    bool IsPlaying() override { return m_playing; }

    // The piece reaches its end by itself (as the audio thread reports it).
    void Finish();
    // Starts fail with `error` (0: they succeed again).
    void FailStarts(MCIERROR error) { m_startError = error; }

    const std::vector<StartCall>& Starts() const { return m_starts; }
    int Stops() const { return m_stops; }

private:
    bool m_playing = false;
    EndHandler m_onEnd;
    MCIERROR m_startError = 0;
    std::vector<StartCall> m_starts;
    int m_stops = 0;
};

// A standard MIDI file of one track: a program change and `notes` notes of
// `noteMs` each at 120 beats a minute, then the end of the track.
std::string TinyMidiFile(int notes = 1, int noteMs = 250);

// Delivers every queued message (the main thread's pump).
int PumpMessages();

}  // namespace testsupport
