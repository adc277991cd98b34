// The real size of the main window's drawable. SDL reports the size it
// asked for: on an X server without a window manager a full-screen request
// leaves the window as it was, while SDL reports the whole display. On X11
// the server is asked; elsewhere SDL's report is taken.
#pragma once

struct SDL_Window;

namespace platform {

// The drawable's width and height in pixels; false when unknown.
bool ReadDrawableSize(SDL_Window* window, int& width, int& height);

// Replaces the reading (tests: a window that keeps its size); nullptr
// restores the real one.
using DrawableSizeProbe = bool (*)(SDL_Window* window, int& width, int& height);
void SetDrawableSizeProbe(DrawableSizeProbe probe);

}  // namespace platform
