// The presentation surface of the main window: its one SDL renderer, for
// the window's whole life. A frame is the 640x480 client picture; it is
// uploaded into one streaming texture, drawn scaled into the client area
// (letterboxed in full screen), the overlay (menu bar, open menus, then the
// overlay painters, e.g. message boxes) is drawn above it, and the result is
// shown. Without a real window (headless runs) every call does nothing.
//
// Usage, once per drawn frame:
//     platform::UploadFrame(backSurfacePixels);
//     platform::PresentWindow();
// The menu loop and repaints present again with the last uploaded frame,
// which is also kept in memory: it survives a reset of the renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/PixelTarget.h"

namespace platform {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// Whether a real window with a renderer exists.
bool PresentationAvailable();

// Copies a frame (32-bit, 24-bit, 16-bit 5-5-5, or 8/4/1-bit with its
// palette; at most 640x480 is used) into the texture. (x, y) is where the
// frame's top-left corner lands in client coordinates: (0, 0) normally.
// Code written for a client area that shrinks under an overlaying bar draws
// at (0, -bar height); the same place is (0, 0) here, where the client area
// is the whole picture and the bar lies over its top rows.
void UploadFrame(const PixelTarget& frame, int x = 0, int y = 0);

// Draws the last frame and the overlay, and shows them.
void PresentWindow();

// Makes the next present wait for the vertical blank (the renderer is made
// without vsync, and it is switched off again after that present). False
// where the renderer cannot: then nothing waits.
bool ArmVSyncForNextPresent();

// Painters drawn into the overlay above the menus, in the order added, with
// a 32-bit top-down target of the window's own size (transparent where
// nothing is drawn). Call OverlayChanged (Window.h) when their picture changes.
using OverlayPainter = std::function<void(const PixelTarget& overlay)>;
int AddOverlayPainter(OverlayPainter painter);
void RemoveOverlayPainter(int id);

// Reads back the window as last presented: pixels 0xAARRGGBB, row by row
// from the top, of the renderer's output size.
bool ReadWindowPixels(std::vector<std::uint32_t>& pixels, int& width, int& height);

// The textures the presentation holds on the renderer: the frame's (one,
// 640x480, streaming) and the overlay's (the window's size, once anything
// was drawn above the frame); and how many frame textures it has made in
// the window's life (a second one only after a renderer reset).
struct PresentationTextures {
    int frame = 0;
    int overlay = 0;
    int framesMade = 0;
};
PresentationTextures GetPresentationTextures();

}  // namespace platform
