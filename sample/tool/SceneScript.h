// The pictures of the scene-script sample "サンプル.ssc" (program folder):
// "ssc/back.bmp", a 640 by 340 backdrop of evening bands with hills, and
// "ssc/mark.bmp", a 64 by 64 round mark on palette entry 0, which the
// script shows with its colour key on.
#pragma once

#include "sample/tool/Picture.h"

namespace sample {

constexpr int kSceneBackWidth = 640;
constexpr int kSceneBackHeight = 340;
constexpr int kSceneMarkSize = 64;

Picture MakeSceneScriptBack();
Picture MakeSceneScriptMark();

}  // namespace sample
