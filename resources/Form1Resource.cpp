/*
 * Hands out the form's settings as one shared constant, filled by position in the struct's field
 * order.
 */
#include "resources/Form1Resource.h"

namespace resources {

const Form1Resource& Form1Description() {
    // The colour 65793 is 1 + 256 + 65536: red, green and blue each 1.
    static const Form1Resource kForm1 = {
        640, 480,
        "Ombrel - aka Tovan, the first descent",
        "ＭＳ Ｐゴシック", -12,
        0, 0, 640, 480,
        65793, 35,
        -3,
    };
    return kForm1;
}

}  // namespace resources
