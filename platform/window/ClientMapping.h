// Where the 640x480 picture lies in the window: the one mapping between
// window pixels and client coordinates, used by the pump, the cursor reads
// and the cursor moves alike. The window layer keeps it up to date as the
// window is scaled, letterboxed or gets its menu bar.
#pragma once

#include "platform/Win32.h"

namespace platform {

struct ClientLayout {
    int windowWidth = 640;   // the window's drawable size in pixels
    int windowHeight = 480;
    int pictureX = 0;        // where the client picture starts in the window
    int pictureY = 0;
    int pictureWidth = 640;  // its scaled size
    int pictureHeight = 480;
    int clientWidth = 640;   // its logical size
    int clientHeight = 480;
    int overlayTop = 0;      // rows at the client's top covered by a shown bar
};

const ClientLayout& GetClientLayout();
void SetClientLayout(const ClientLayout& layout);

// Window pixel -> client coordinate. False when the point lies outside the
// client area (a letterbox band, the menu bar).
bool WindowPointToClient(int wx, int wy, POINT& client);
// Client coordinate -> window pixel (the centre of the scaled pixel).
void ClientPointToWindow(POINT client, int& wx, int& wy);

}  // namespace platform
