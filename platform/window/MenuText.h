// The texts of the drawn menus: CP932 item texts in the menu font of a
// Japanese Windows ("ＭＳ Ｐゴシック", 12 pixels), drawn with the GDI text
// service (GdiText.h) into the window's overlay.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/PixelTarget.h"

namespace platform {

// An item text as shown: '&' marks removed ("&&" is one '&'), a tab becomes
// a gap. `accessIndex` receives the byte index of the marked character in
// the shown text, or -1.
std::string MenuDisplayText(const std::string& cp932, int* accessIndex);

// Pixel height of a menu text line and width of an item text as shown.
int MenuTextHeight();
int MenuTextWidth(const std::string& cp932);

// Draws an item text with its top-left at (x, top) into a 32-bit top-down
// target, colour 0xRRGGBB, underlining the access key when asked. Pixels
// outside the target are clipped.
void DrawMenuText(const PixelTarget& target, int x, int top, const std::string& cp932, std::uint32_t rgb,
                  bool underline);

}  // namespace platform
