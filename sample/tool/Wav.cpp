/*
 * Makes sounds as 16-bit samples and wraps them into a WAV file. AddTone and AddSilence append to
 * the same list, so a sound is built by calling them in playing order, with one sample rate that
 * WriteWav must be given too.
 */
#include "sample/tool/Wav.h"

#include <algorithm>
#include <stdexcept>

namespace sample {

Bytes WriteWav(const Samples& samples, std::uint32_t sampleRate) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataSize);
    PutText(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36.
    PutU32LE(out, 36 + dataSize);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32LE(out, 16);
    PutU16LE(out, 1);               // PCM
    PutU16LE(out, 1);               // mono
    PutU32LE(out, sampleRate);
    PutU32LE(out, sampleRate * 2);  // bytes per second
    PutU16LE(out, 2);               // block align
    PutU16LE(out, 16);              // bits per sample
    PutText(out, "data");
    PutU32LE(out, dataSize);
    for (std::int16_t s : samples) PutU16LE(out, static_cast<std::uint16_t>(s));
    return out;
}

void AddTone(Samples& out, const Tone& tone, std::uint32_t sampleRate) {
    // Staying below half the sample rate means the phase wraps at most once a sample, which the
    // noise relies on. A rate of 0 also throws here, before anything is divided by it.
    if (tone.startHz == 0 || tone.endHz == 0 || tone.startHz >= sampleRate / 2 || tone.endHz >= sampleRate / 2)
        throw std::invalid_argument("wav: pitch out of range");
    const std::uint64_t n = static_cast<std::uint64_t>(tone.ms) * sampleRate / 1000;
    const std::uint64_t attack = std::min<std::uint64_t>(n, static_cast<std::uint64_t>(tone.attackMs) * sampleRate / 1000);
    std::uint32_t phase = 0;        // one cycle is 2^32
    std::uint32_t noise = 0x1234567u;
    std::int32_t held = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        // Pitch at this sample, gliding from start to end.
        const std::int64_t hz = tone.startHz + (static_cast<std::int64_t>(tone.endHz) - tone.startHz) *
                                                   static_cast<std::int64_t>(i) / static_cast<std::int64_t>(n);
        const std::uint32_t oldPhase = phase;
        // At 8000 samples a second, 1000 Hz adds 2^32 / 8, so the phase overflows back to 0 after
        // 8 samples.
        phase += static_cast<std::uint32_t>((static_cast<std::uint64_t>(hz) << 32) / sampleRate);
        std::int32_t v;  // -32768..32767
        switch (tone.wave) {
        case Wave::kSquare:
            v = phase < 0x80000000u ? 32767 : -32768;
            break;
        case Wave::kTriangle: {
            const std::int64_t p = phase >> 16;  // 0..65535
            // Rises from -32768 to 32766 in the first half, then falls from 32767 to -32767.
            v = static_cast<std::int32_t>(p < 32768 ? p * 2 - 32768 : 98303 - p * 2);
            break;
        }
        case Wave::kNoise:
        default:
            // A new random level at each cycle of the pitch: pitched noise.
            if (phase < oldPhase || i == 0) {
                noise = noise * 1103515245u + 12345u;
                held = static_cast<std::int32_t>((noise >> 16) & 0xFFFF) - 32768;
            }
            v = held;
            break;
        }
        std::int64_t amp;
        // The level climbs from 0 to the peak, then falls towards 0 at the end. If the attack
        // fills the whole tone, the second branch is never reached, so n - attack is not 0 there.
        if (i < attack)
            amp = static_cast<std::int64_t>(tone.peak) * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(attack);
        else
            amp = static_cast<std::int64_t>(tone.peak) * static_cast<std::int64_t>(n - i) /
                  static_cast<std::int64_t>(n - attack);
        out.push_back(static_cast<std::int16_t>(v * amp / 32768));
    }
}

void AddSilence(Samples& out, std::uint32_t ms, std::uint32_t sampleRate) {
    out.insert(out.end(), static_cast<std::size_t>(ms) * sampleRate / 1000, 0);
}

}  // namespace sample
