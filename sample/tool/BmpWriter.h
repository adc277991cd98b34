// Windows BMP files of palette pictures: 8 bits per pixel, a full table of
// 256 colours, rows stored bottom-up and padded to four bytes.
#pragma once

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

// Palettes shorter than 256 entries are padded with black.
Bytes WriteBmp8(const Picture& picture);

}  // namespace sample
