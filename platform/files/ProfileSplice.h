// One key of a settings text set without allocating, by the rules of
// ProfileText::Set (first section of that name, names without regard to
// ASCII case, blanks around "=" ignored, the key line replaced in place, a
// new key at the end of its section, a new section at the end). It serves
// code that may only use async-signal-safe calls: a fault handler writing
// the crash marker.
#pragma once

#include <cstddef>

namespace platform {

// Writes the text with section/key set to value into out. Returns the
// length written, or 0 when out has not room for it.
std::size_t SpliceProfileValue(const char* text, std::size_t length, const char* section, const char* key,
                               const char* value, char* out, std::size_t capacity);

}  // namespace platform
