// The synthesizer behind the "sequencer" device: one piece at a time,
// played once from a position; the end of a piece is reported through a
// handler that may run on the audio thread. The real device is FluidSynth
// mixed into the SDL2_mixer output; tests install a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/Mci.h"
#include "platform/sound/MidiFile.h"

namespace platform {

class IMidiDevice {
public:
    using EndHandler = std::function<void()>;
    virtual ~IMidiDevice() = default;
    // Loads what playing needs (the output, the soundfont); cheap once done.
    // 0, or MCIERR_SEQ_PORT_INUSE when there is no usable output.
    virtual MCIERROR Prepare() = 0;
    // Replaces whatever plays by `song`, from `fromMs` up to `toMs` (0: its
    // end). `onEnd` is called once when it reaches that point by itself, not
    // after Stop or another Start.
    virtual MCIERROR Start(std::shared_ptr<const MidiSong> song, std::uint32_t fromMs, std::uint32_t toMs, EndHandler onEnd) = 0;
    // Stops the piece and silences every sounding note.
    virtual void Stop() = 0;
    // A piece is playing (not stopped and not at its end).
    virtual bool IsPlaying() = 0;
};

// The device in use: the FluidSynth one unless a fake was installed.
IMidiDevice& MidiDevice();
// Installs a device (nullptr restores the real one). Not owned.
void SetMidiDevice(IMidiDevice* device);

// The General MIDI soundfont used: $OMBREL_SOUNDFONT when set, else
// FluidR3_GM, TimGM6mb or the system's default GM soundfont, the first that
// exists. Empty when none is installed.
std::string FindSoundFont();

}  // namespace platform
