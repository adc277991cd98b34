/*
 * Builds the three menu sounds, each in a fresh Samples value that one or two AddTone calls fill
 * in the order written.
 */
#include "sample/tool/MenuSounds.h"

namespace sample {

Samples MakeCursorSound() {
    Samples s;
    AddTone(s, {Wave::kSquare, 1320, 1320, 35, 5000, 1});
    return s;
}

Samples MakeChoiceSound() {
    Samples s;
    AddTone(s, {Wave::kSquare, 988, 988, 50, 5000, 1});
    AddTone(s, {Wave::kSquare, 1976, 1976, 110, 5000, 1});
    return s;
}

Samples MakeRefusedSound() {
    Samples s;
    AddTone(s, {Wave::kTriangle, 240, 90, 140, 12000, 2});
    AddTone(s, {Wave::kNoise, 600, 200, 40, 2500, 1});
    return s;
}

}  // namespace sample
