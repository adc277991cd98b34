/*
 * Converts points between window pixels and client coordinates by the ratio of picture to client
 * size in the layout last stored.
 */
#include "platform/window/ClientMapping.h"

namespace platform {
namespace {
ClientLayout g_layout;
}

const ClientLayout& GetClientLayout() { return g_layout; }
void SetClientLayout(const ClientLayout& layout) { g_layout = layout; }

bool WindowPointToClient(int wx, int wy, POINT& client) {
    const ClientLayout& l = g_layout;
    if (l.pictureWidth <= 0 || l.pictureHeight <= 0) return false;
    long dx = wx - l.pictureX;
    long dy = wy - l.pictureY;
    // Floor division so points left of or above the picture stay outside.
    long cx = dx >= 0 ? dx * l.clientWidth / l.pictureWidth : -1;
    long cy = dy >= 0 ? dy * l.clientHeight / l.pictureHeight : -1;
    client.x = static_cast<LONG>(cx);
    client.y = static_cast<LONG>(cy);
    // The point is written even when the answer is false; rows above overlayTop belong to the
    // shown bar and count as outside.
    return cx >= 0 && cy >= l.overlayTop && cx < l.clientWidth && cy < l.clientHeight;
}

void ClientPointToWindow(POINT client, int& wx, int& wy) {
    const ClientLayout& l = g_layout;
    int cw = l.clientWidth > 0 ? l.clientWidth : 1;
    int ch = l.clientHeight > 0 ? l.clientHeight : 1;
    // Half a scaled pixel is added before dividing: with a 1280 wide picture, x = 10 gives (12800
    // + 640) / 640 = 21, which WindowPointToClient maps back to 10.
    wx = l.pictureX + static_cast<int>((static_cast<long>(client.x) * l.pictureWidth + l.pictureWidth / 2) / cw);
    wy = l.pictureY + static_cast<int>((static_cast<long>(client.y) * l.pictureHeight + l.pictureHeight / 2) / ch);
}

}  // namespace platform
