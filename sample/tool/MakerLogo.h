// The maker logo: "cg/TitleKs1a.mag" and "cg/TitleKs1b.mag", 320 by 72,
// 16 colours on black. The logo scene fades A in over a black screen, then
// B (drawn one pixel to the right of A) over it, then both out, so B is the
// same logo in bright colours: the logo lights up before it fades.
#pragma once

#include "sample/tool/Picture.h"

namespace sample {

constexpr int kLogoWidth = 320;
constexpr int kLogoHeight = 72;

// `lit` false gives picture A, true picture B.
Picture MakeMakerLogo(bool lit);

}  // namespace sample
