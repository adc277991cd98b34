// WAV files of sound effects (RIFF, PCM, 16-bit mono) and the small
// synthesiser that makes their beeps. Integer arithmetic only, so the bytes
// are the same on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "sample/tool/Bytes.h"

namespace sample {

constexpr std::uint32_t kSampleRate = 22050;

using Samples = std::vector<std::int16_t>;

Bytes WriteWav(const Samples& samples, std::uint32_t sampleRate = kSampleRate);

enum class Wave { kSquare, kTriangle, kNoise };

struct Tone {
    Wave wave = Wave::kSquare;
    std::uint32_t startHz = 880;  // the pitch glides linearly to endHz
    std::uint32_t endHz = 880;
    std::uint32_t ms = 60;
    std::int16_t peak = 8000;     // amplitude at the start
    std::uint32_t attackMs = 2;   // rise from silence
    // The amplitude falls linearly from peak to 0 over the rest of the tone,
    // so a tone never ends with a click.
};

// Appends one tone to `out`.
void AddTone(Samples& out, const Tone& tone, std::uint32_t sampleRate = kSampleRate);
// Appends silence.
void AddSilence(Samples& out, std::uint32_t ms, std::uint32_t sampleRate = kSampleRate);

}  // namespace sample
