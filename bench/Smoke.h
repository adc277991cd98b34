// The short smoke run of a benchmark program (OMBREL_BENCH_SMOKE set and not
// "0"), as the test suite runs it: every job once, briefly, so that a
// benchmark that hangs or crashes fails the suite. Its figures mean nothing.
#pragma once

#include <cstdlib>

inline bool SmokeRun() {
    const char* v = std::getenv("OMBREL_BENCH_SMOKE");
    return v && *v && !(v[0] == '0' && v[1] == '\0');
}
