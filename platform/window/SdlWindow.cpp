/*
 * Runs the main window on SDL in both directions: stored window state is applied to the SDL
 * window, and SDL events become posted Win32-style messages. Start registers one static object as
 * window backend and event source and installs its present device; the free functions at the end
 * forward to that object. The SDL window and renderer are made on the first WindowChanged, so
 * presentation calls before it do nothing. A present draws the last uploaded frame and then the
 * overlay, which is repainted when it is marked dirty or the window's size changes. Flags such as
 * m_applying and m_fromSystem keep the two directions from feeding each other.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>

#include "platform/window/AppState.h"
#include "platform/files/Encoding.h"
#include "platform/window/DrawableSize.h"
#include "platform/window/KeyState.h"
#include "platform/window/MenuLoop.h"
#include "platform/window/MenuPainter.h"
#include "platform/window/PresentDevice.h"
#include "platform/window/Presentation.h"
#include "platform/window/ScreenDepth.h"
#include "platform/window/SdlPresentDevice.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// m_waiting is atomic, but the other members have no lock, so window, drawing and event work
// belongs on one thread. The SDL objects live from Create to DestroySdl, and the public methods
// that use them test for null first.
class SdlWindowing : public IWindowBackend, public IEventSource {
public:
    // Started on a driver that shows nothing (dummy, offscreen).
    bool Headless() const { return m_started && m_noFocusEvents; }

    // A second call returns true at once. The hints go in before the subsystem and the window
    // exist, and the registrations follow once SDL is running. The last step applies the state of
    // a main window made earlier, whose changes came before this backend was registered.
    bool Start() {
        if (m_started) return true;
        // Losing the focus must never minimise a full-screen window by itself.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Closing the window arrives as a window event and becomes WM_CLOSE. A quit event from SDL
        // on top of it would be taken by Translate as a request to end without asking.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Nearest-pixel scaling. SDL reads this hint when a texture is created, so it must be set
        // before MakeFrameTexture runs.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        m_started = true;
        // An event type of our own that serves to end a blocking wait; Translate gives it no
        // meaning.
        m_wakeEvent = SDL_RegisterEvents(1);
        SDL_DisplayMode dm;
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
            ScreenState d;
            d.width = dm.w;
            d.height = dm.h;
            // A 4-byte pixel format counts as 32 bits, as Windows reports it.
            d.bits = ReportedBitsPerPixel(static_cast<int>(SDL_BITSPERPIXEL(dm.format)),
                                          static_cast<int>(SDL_BYTESPERPIXEL(dm.format)));
            SetDesktop(d);
        }
        // Drivers without a display report no focus and have no desktop pointer. Activate,
        // PointerOutside and Headless depend on this flag.
        const char* driver = SDL_GetCurrentVideoDriver();
        m_noFocusEvents = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
        SetWindowBackend(this);
        SetEventSource(this);
        // DirectDraw presents through this window's renderer too.
        SetPresentDevice(&m_device);
        // Keys pressed before the first read still count as pressed.
        InstallKeyStateWatch();
        // SDL starts with text input on where there is no screen keyboard; input here is taken
        // from key events alone.
        SDL_StopTextInput();
        if (HWND main = MainWindow()) WindowChanged(main);
        return true;
    }

    // A registration is withdrawn only while it still points here, so a backend installed later
    // stays in place. The SDL objects go before the subsystem they depend on.
    void Stop() {
        DestroySdl();
        if (GetWindowBackend() == this) SetWindowBackend(nullptr);
        if (GetEventSource() == this) SetEventSource(nullptr);
        if (PresentDevice() == &m_device) SetPresentDevice(nullptr);
        m_device.ReleaseDevice();
        if (m_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_started = false;
    }

    // IWindowBackend
    void WindowChanged(HWND hwnd) override {
        // The stored state is the source, and m_title, m_fullScreen, m_visible and m_minimized
        // remember what SDL was last given, so only differences are applied. m_applying makes a
        // nested call return at once instead of starting again on a half-applied state.
        const WindowState* w = GetWindowState(hwnd);
        if (!w || m_applying) return;
        m_hwnd = hwnd;
        if (!m_window && !Create(*w)) return;
        m_applying = true;
        const ScreenState& screen = GetScreen();
        if (w->title != m_title) {
            m_title = w->title;
            SDL_SetWindowTitle(m_window, Cp932ToUtf8Lossy(m_title).c_str());
        }
        // screen.changed is the mode asked for, m_fullScreen the mode reached. After a failed
        // switch the two still differ, so the next call tries again and FollowsScreen returns
        // false meanwhile.
        if (screen.changed != m_fullScreen) {
            int beforeW = 0, beforeH = 0;
            const bool knownBefore = ReadDrawableSize(m_window, beforeW, beforeH);
            m_fullScreen = screen.changed;
            const int rc = SDL_SetWindowFullscreen(m_window, m_fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            if (m_fullScreen) {
                // Read back: without a window manager the window keeps its
                // size while SDL reports the display's. Then the switch did
                // not happen.
                // A window manager may take a moment to answer.
                int w = 0, h = 0;
                bool kept = knownBefore;
                // Up to ten reads with nine pauses of 20 ms, so at most about 180 ms of delay. The
                // loop stops at the first size that differs or cannot be read. If the size before
                // the switch was unknown, the loop is skipped and rc alone decides.
                for (int i = 0; kept && i < 10; ++i) {
                    if (i) SDL_Delay(20);
                    kept = ReadDrawableSize(m_window, w, h) && w == beforeW && h == beforeH;
                }
                // Back to a normal window; with m_fullScreen false, the block below then applies
                // the stored size and position.
                if (rc != 0 || kept) {
                    SDL_SetWindowFullscreen(m_window, 0);
                    m_fullScreen = false;
                }
            }
        }
        if (!m_fullScreen) {
            int cw = 0, ch = 0;
            SDL_GetWindowSize(m_window, &cw, &ch);
            // A stored width or height of zero is not passed on, and equal sizes cause no call.
            if ((cw != w->width || ch != w->height) && w->width > 0 && w->height > 0) SDL_SetWindowSize(m_window, w->width, w->height);
            // During a move reported by SDL the position is not sent back: the window may have
            // moved on since the event, and the older position would pull it back.
            if (!m_fromSystem) {
                int cx = 0, cy = 0;
                SDL_GetWindowPosition(m_window, &cx, &cy);
                if (cx != w->x || cy != w->y) SDL_SetWindowPosition(m_window, w->x, w->y);
            }
        }
        if (w->visible != m_visible) {
            m_visible = w->visible;
            if (m_visible) {
                SDL_ShowWindow(m_window);
                SDL_RaiseWindow(m_window);
                // Without a window manager nobody else gives a new window the focus.
                if (!m_noFocusEvents) SDL_SetWindowInputFocus(m_window);
                // When the focus arrives later, the focus event does the activation instead.
                Activate();
            } else {
                SDL_HideWindow(m_window);
            }
        }
        if (w->visible && w->minimized != m_minimized && !m_fromSystem) {
            if (w->minimized) SDL_MinimizeWindow(m_window);
            else SDL_RestoreWindow(m_window);
        }
        // Recorded even when no SDL call was made, so a minimise or restore that came from the
        // system is not repeated by a later call.
        m_minimized = w->minimized;
        m_applying = false;
        UpdatePhysicalSize();
        m_overlayDirty = true;
        Present();
    }

    void WindowDestroyed(HWND hwnd) override {
        // Other windows have no SDL objects here to release.
        if (hwnd == m_hwnd) DestroySdl();
    }

    // Presents at once over the last uploaded frame, so a menu or box appears even while no new
    // frame is being drawn.
    void OverlayChanged() override {
        m_overlayDirty = true;
        Present();
    }

    void CursorChanged() override {
        if (!m_window) return;
        HCURSOR c = CurrentCursor();
        // As in Windows, the cursor shows while its display count is zero or higher; a null cursor
        // hides it whatever the count.
        bool show = c != nullptr && CursorShowCount() >= 0;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        if (show) {
            // The handle is compared with the predefined IDC_WAIT name cast to a handle. Any other
            // cursor is shown as the arrow.
            SDL_SystemCursor id = c == reinterpret_cast<HCURSOR>(const_cast<char*>(IDC_WAIT)) ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW;
            // Made on first use and kept until DestroySdl. A failed creation leaves a null entry,
            // so the next change tries again.
            if (!m_cursors[id]) m_cursors[id] = SDL_CreateSystemCursor(id);
            if (m_cursors[id]) SDL_SetCursor(m_cursors[id]);
        }
    }

    void WarpPointer(POINT screen) override {
        const WindowState* w = GetWindowState(m_hwnd);
        if (!m_window || !w) return;
        WindowView v = GetWindowView();
        // Takes the offset from the window's origin, scales it and adds the place where the window
        // is drawn. With w->x 50, screen.x 60, scale 2 and v.x 100, the pointer goes to 100 + 10 *
        // 2 = 120.
        int px = v.x + static_cast<int>((screen.x - w->x) * v.scale);
        int py = v.y + static_cast<int>((screen.y - w->y) * v.scale);
        SDL_WarpMouseInWindow(m_window, px, py);
    }

    bool PointerOutside(POINT& screen) override {
        if (!m_window || m_noFocusEvents) return false;  // no desktop pointer on headless drivers
        int gx = 0, gy = 0;
        // The global state also covers a pointer outside the window, for which no motion events
        // arrive.
        SDL_GetGlobalMouseState(&gx, &gy);
        // In full screen the picture is scaled, so the desktop position is made relative to the
        // SDL window and converted. In a normal window desktop pixels serve as screen coordinates
        // directly.
        if (m_fullScreen) {
            int wx = 0, wy = 0;
            SDL_GetWindowPosition(m_window, &wx, &wy);
            screen = PhysicalToScreen(gx - wx, gy - wy);
        } else {
            screen.x = gx;
            screen.y = gy;
        }
        return true;
    }

    // IEventSource
    void Poll() override {
        // Runs until the queue is empty, so events that SDL adds during translation are taken in
        // too.
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e);
    }

    void Wait(std::uint32_t timeoutMs) override {
        // Must be set before the queue is checked. A thread that queues a message and then calls
        // Wake either has it seen by the check or finds m_waiting set and pushes an event. In the
        // reverse order a message could fall between the two and be slept through.
        m_waiting = true;
        if (HasQueuedMessages()) {  // posted just before we started waiting
            m_waiting = false;
            Poll();
            return;
        }
        SDL_Event e;
        int got = timeoutMs == UINT32_MAX ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs));
        m_waiting = false;
        // The wait has already removed this event from SDL's queue, so it is translated here,
        // ahead of the later ones that Poll takes.
        if (got) Translate(e);
        Poll();
    }

    void Wake() override {
        // With nobody waiting nothing is pushed, so ordinary posts do not fill SDL's queue with
        // wake events.
        if (!m_waiting || !m_started) return;
        SDL_Event e{};
        e.type = m_wakeEvent;
        SDL_PushEvent(&e);
    }

    // Presentation
    bool Available() const { return m_renderer != nullptr; }

    void Upload(const PixelTarget& f, int x, int y) {
        // A frame without pixels is ignored, and the previous one stays on show.
        if (!m_texture || !f.bits) return;
        m_frameX = x;
        m_frameY = y;
        // Converted into memory first: the texture is refilled from there
        // when the renderer loses it.
        m_frame.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
        int w = f.width < kFrameWidth ? f.width : kFrameWidth;
        int h = f.height < kFrameHeight ? f.height : kFrameHeight;
        // 8-bit frames (tovan's screen, every frame): one table look-up a
        // pixel instead of the general conversion.
        std::uint32_t table[256];
        // All 256 byte values get an entry, those from paletteSize upward opaque black, so the
        // pixel loop needs no range check.
        const bool indexed = f.bitCount == 8 && f.palette;
        if (indexed)
            for (int i = 0; i < 256; ++i) {
                const PaletteEntry& p = f.palette[i];
                table[i] = i < f.paletteSize ? 0xFF000000u | (p.red << 16) | (p.green << 8) | p.blue : 0xFF000000u;
            }
        for (int row = 0; row < kFrameHeight; ++row) {
            std::uint32_t* out = m_frame.data() + static_cast<size_t>(row) * kFrameWidth;
            // m_frame still holds the previous picture, so rows below a shorter frame must be
            // blacked out. The columns to the right of a narrower one are treated the same way.
            if (row >= h) {
                std::fill(out, out + kFrameWidth, 0xFF000000u);
                continue;
            }
            const std::uint8_t* in = f.Row(row);
            if (indexed) {
                for (int col = 0; col < w; ++col) out[col] = table[in[col]];
                std::fill(out + w, out + kFrameWidth, 0xFF000000u);
                continue;
            }
            for (int col = 0; col < kFrameWidth; ++col) out[col] = col < w ? Pixel(f, in, col) : 0xFF000000u;
        }
        // The pitch is in bytes: 640 pixels of 4 bytes make 2560. A failed upload clears
        // m_haveFrame, and the frame is then left out of drawing until a later upload or refill
        // succeeds.
        m_haveFrame = SDL_UpdateTexture(m_texture, nullptr, m_frame.data(), kFrameWidth * 4) == 0;
    }

    void Present() {
        if (!m_renderer) return;
        DrawFrameAndOverlay();
        Show();
    }

    bool Read(std::vector<std::uint32_t>& out, int& w, int& h) {
        if (!m_renderer) return false;
        // Read from the frame as drawn: draw it again first, then read
        // before it is shown (the back buffer is undefined after a present).
        if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) return false;
        DrawFrameAndOverlay();
        // Exactly w * h pixels, matching the row length of w * 4 bytes passed below, so the rows
        // lie without gaps.
        out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
        // Shown even when the read failed. This counts as a present, so it also ends an armed
        // vsync.
        Show();
        return ok;
    }

    bool ArmVSync() {
        if (!m_renderer) return false;
        // Repeated calls before a present switch vsync on once. After a failure the flag stays
        // false, and the next call tries again.
        if (!m_vsyncArmed) m_vsyncArmed = SDL_RenderSetVSync(m_renderer, 1) == 0;
        return m_vsyncArmed;
    }

    PresentationTextures Textures() const {
        PresentationTextures t;
        t.frame = m_texture ? 1 : 0;
        t.overlay = m_overlay ? 1 : 0;
        t.framesMade = m_framesMade;
        return t;
    }

    int AddPainter(OverlayPainter p) {
        // Ids start at 1 and rise, and the map is walked in key order, which gives the painting
        // order. Adding or removing a painter does not present; the change shows with the next
        // one.
        int id = ++m_nextPainter;
        m_painters[id] = std::move(p);
        m_overlayDirty = true;
        return id;
    }
    void RemovePainter(int id) {
        m_painters.erase(id);
        m_overlayDirty = true;
    }

    // A count, so that boxes can nest. While it is above zero, losing the focus does not
    // deactivate the program.
    void BeginModal() { ++m_ownModal; }
    void EndModal() {
        // An unmatched call is ignored, so the count cannot go below zero.
        if (m_ownModal <= 0) return;
        // The focus change the box caused may still be queued: take it in
        // while the box still counts as open.
        if (m_ownModal == 1 && m_started) Poll();
        --m_ownModal;
    }

private:
    // Makes the window hidden and leaves showing it to WindowChanged. False means there is no
    // window; without a renderer the result is still true, and the drawing methods then do
    // nothing.
    bool Create(const WindowState& w) {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        // A width or height of zero or less is raised to 1.
        m_window = SDL_CreateWindow(Cp932ToUtf8Lossy(w.title).c_str(), w.x, w.y, w.width > 0 ? w.width : 1,
                                    w.height > 0 ? w.height : 1, flags);
        if (!m_window) return false;
        m_title = w.title;
        // Made without vsync: a vertical-blank wait arms it for one present.
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        // Software drawing is the fallback when SDL's own choice of renderer fails.
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        m_framesMade = 0;
        m_vsyncArmed = false;
        if (m_renderer) {
            // Some renderers (the software one) start with vsync on by default.
            SDL_RenderSetVSync(m_renderer, 0);
            MakeFrameTexture();
        }
        // These describe the new hidden window. A former window may have left other values, and
        // WindowChanged would then miss differences it has to apply.
        m_visible = false;
        m_minimized = false;
        m_fullScreen = false;
        return true;
    }

    // The one texture every frame is uploaded to, DirectDraw's and the
    // window DC's alike.
    void MakeFrameTexture() {
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth,
                                      kFrameHeight);
        // Without the texture Upload drops its frames, and a present shows black with the overlay.
        if (!m_texture) return;
        ++m_framesMade;
        // The frame is opaque; rows it does not cover read as black.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    }

    void DrawFrameAndOverlay() {
        // Draws without showing; Present and Read follow it with Show.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);  // the letterbox bands
        const ClientLayout& l = GetClientLayout();
        if (m_texture && m_haveFrame && l.clientWidth > 0 && l.clientHeight > 0) {
            // Factors from client coordinates to the picture. A 640x480 client on a 1440x1080
            // picture gives 2.25 both ways.
            double sx = static_cast<double>(l.pictureWidth) / l.clientWidth;
            double sy = static_cast<double>(l.pictureHeight) / l.clientHeight;
            // A frame can start above or left of the client area, so the clip keeps its outside
            // part off the letterbox bands.
            SDL_Rect clip{l.pictureX, l.pictureY, l.pictureWidth, l.pictureHeight};
            // With factor 2.25, pictureY 0 and m_frameY -20, the top edge lands at -45 and the
            // height is 480 * 2.25 = 1080. Adding 0.5 rounds the size to the nearest pixel.
            SDL_Rect dst{l.pictureX + static_cast<int>(m_frameX * sx), l.pictureY + static_cast<int>(m_frameY * sy),
                         static_cast<int>(kFrameWidth * sx + 0.5), static_cast<int>(kFrameHeight * sy + 0.5)};
            SDL_RenderSetClipRect(m_renderer, &clip);
            SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
            SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        // Drawn last and with the clip removed, since the overlay is placed by the whole window
        // and not by the client area.
        DrawOverlay();
    }

    // Shows what was drawn; a vsync armed for this present is switched off again.
    void Show() {
        SDL_RenderPresent(m_renderer);
        if (m_vsyncArmed) {
            SDL_RenderSetVSync(m_renderer, 0);
            m_vsyncArmed = false;
        }
    }

    // SDL_RENDER_TARGETS_RESET: the renderer's targets (and what the window
    // showed) are gone; our streaming textures are not targets and survive.
    // SDL_RENDER_DEVICE_RESET: the renderer lost every texture; they are made
    // again and the last frame is filled in from memory. Either way the
    // DirectDraw device hears of it (its surfaces count as lost) and the
    // window is painted again.
    void RenderReset(bool deviceLost, HWND main) {
        if (deviceLost && m_renderer) {
            if (m_texture) SDL_DestroyTexture(m_texture);
            if (m_overlay) SDL_DestroyTexture(m_overlay);
            m_texture = m_overlay = nullptr;
            // DrawOverlay compares these with the window's size, so zeros make it create a new
            // overlay texture.
            m_overlayW = m_overlayH = 0;
            m_overlayDirty = true;
            MakeFrameTexture();
            // m_frame is empty while nothing has been uploaded; there is then no picture to fill
            // in.
            m_haveFrame = m_texture && !m_frame.empty() &&
                          SDL_UpdateTexture(m_texture, nullptr, m_frame.data(), kFrameWidth * 4) == 0;
        }
        if (deviceLost) m_device.OnDeviceReset();
        else m_device.OnTargetsReset();
        Present();
        if (main) InvalidateRect(main, nullptr, FALSE);
    }

    void DestroySdl() {
        // Textures go before their renderer and the renderer before its window. The null tests and
        // the resets below let this run with nothing created, or twice. Painters are kept and draw
        // again in a later window.
        if (m_overlay) SDL_DestroyTexture(m_overlay);
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        for (auto& c : m_cursors)
            if (c.second) SDL_FreeCursor(c.second);
        m_cursors.clear();
        m_overlay = nullptr;
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_hwnd = nullptr;
        m_haveFrame = false;
        m_frame.clear();
        m_overlayW = m_overlayH = 0;
        // Lets the next window that is shown go through activation again.
        m_activated = false;
        m_vsyncArmed = false;
    }

    // The letterbox follows the drawable's real size, which is not always
    // the size SDL reports.
    void UpdatePhysicalSize() {
        if (!m_renderer) return;
        int pw = 0, ph = 0;
        // The renderer's output size is the second choice. If neither can be read, the last
        // physical size stays in force.
        if (ReadDrawableSize(m_window, pw, ph) || SDL_GetRendererOutputSize(m_renderer, &pw, &ph) == 0)
            SetPhysicalSize(pw, ph);
    }

    // True without an SDL window, as nothing then contradicts the mode asked for.
    bool FollowsScreen() override { return !m_window || GetScreen().changed == m_fullScreen; }

    // A driver that never reports the focus still makes a shown window the
    // active one, or headless runs would read no input and wait forever.
    void Activate() {
        bool focused = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
        // m_activated is shared with the focus events, so whichever comes first activates the
        // program and the other does nothing.
        if ((m_noFocusEvents || focused) && !m_activated) {
            m_activated = true;
            SetAppActive(true);
            PostMessage(m_hwnd, WM_ACTIVATEAPP, TRUE, 0);
        }
    }

    // Gives an opaque 0xAARRGGBB value from bytes stored blue, green, red. The fourth byte of a
    // 32-bit pixel is ignored, and an unsupported bit count gives black.
    static std::uint32_t Pixel(const PixelTarget& f, const std::uint8_t* row, int x) {
        switch (f.bitCount) {
        case 32: return 0xFF000000u | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
        case 24: return 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
        case 16: {
            unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
            unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            // Copying the top three bits into the low ones spreads 0 to 31 over 0 to 255: 31
            // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
            return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
        }
        case 8:
        case 4:
        case 1: {
            int bits = f.bitCount;
            int perByte = 8 / bits;
            // The leftmost pixel sits in the highest bits of its byte. For one bit a pixel and x =
            // 10, the byte is 1 and the shift is 7 - 2 = 5; for four bits and x = 3, byte 1 is
            // used with shift 0.
            int shift = (perByte - 1 - x % perByte) * bits;
            int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
            // Without a palette, or with an index beyond it, the pixel is black.
            if (!f.palette || index >= f.paletteSize) return 0xFF000000u;
            const PaletteEntry& p = f.palette[index];
            return 0xFF000000u | (p.red << 16) | (p.green << 8) | p.blue;
        }
        default: return 0xFF000000u;
        }
    }

    void DrawOverlay() {
        const WindowState* w = GetWindowState(m_hwnd);
        if (!w || w->width <= 0 || w->height <= 0) return;
        // Otherwise the texture from the last painting is used again, and neither menus nor
        // painters run.
        if (m_overlayDirty || w->width != m_overlayW || w->height != m_overlayH) {
            if (w->width != m_overlayW || w->height != m_overlayH) {
                if (m_overlay) SDL_DestroyTexture(m_overlay);
                m_overlay = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w->width,
                                              w->height);
                if (m_overlay) SDL_SetTextureBlendMode(m_overlay, SDL_BLENDMODE_BLEND);
                // Recorded even when the texture could not be made, so creation is not repeated on
                // every present at the same size.
                m_overlayW = w->width;
                m_overlayH = w->height;
            }
            // Cleared to fully transparent, so the frame shows through where nobody paints.
            m_overlayPixels.assign(static_cast<size_t>(m_overlayW) * static_cast<size_t>(m_overlayH), 0);
            PixelTarget t;
            t.bits = reinterpret_cast<std::uint8_t*>(m_overlayPixels.data());
            t.width = m_overlayW;
            t.height = m_overlayH;
            t.stride = m_overlayW * 4;
            t.bitCount = 32;
            t.bottomUp = false;
            // Menus first, then the painters, so a message box covers an open menu.
            PaintMenus(t, m_hwnd);
            for (auto& p : m_painters) p.second(t);
            // One nonzero pixel is enough to count as drawn. A blank overlay spares the blended
            // copy over the whole window.
            m_overlayEmpty = true;
            for (auto px : m_overlayPixels)
                if (px) {
                    m_overlayEmpty = false;
                    break;
                }
            if (m_overlay) SDL_UpdateTexture(m_overlay, nullptr, m_overlayPixels.data(), m_overlayW * 4);
            m_overlayDirty = false;
        }
        if (!m_overlay || m_overlayEmpty) return;
        WindowView v = GetWindowView();
        SDL_Rect dst{v.x, v.y, v.width, v.height};
        SDL_RenderCopy(m_renderer, m_overlay, nullptr, &dst);
    }

    void Translate(const SDL_Event& e) {
        HWND main = m_hwnd;
        // Handled before the test for a window, so a termination request also ends a program that
        // has none; the events below need one.
        if (e.type == SDL_QUIT) {
            // A termination signal: end without asking.
            SetQuitRequested(true);
            if (main) PostMessage(main, WM_CLOSE, 0, 0);
            else PostQuitMessage(0);
            return;
        }
        if (!main || !m_window) return;
        switch (e.type) {
        case SDL_RENDER_TARGETS_RESET: RenderReset(false, main); break;
        case SDL_RENDER_DEVICE_RESET: RenderReset(true, main); break;
        case SDL_WINDOWEVENT: Window(e.window, main); break;
        // SDL numbers its buttons from 1, which leaves 0 free to mean plain motion.
        case SDL_MOUSEMOTION: Mouse(main, e.motion.x, e.motion.y, 0, false); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Mouse(main, e.button.x, e.button.y, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: Key(main, e.key); break;
        // The wake event ends here: its work was done when it interrupted the wait.
        default: break;
        }
    }

    void Window(const SDL_WindowEvent& w, HWND main) {
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: PostMessage(main, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Activate may have reported this already when the window was shown.
            if (!m_activated) {
                m_activated = true;
                SetAppActive(true);
                PostMessage(main, WM_ACTIVATEAPP, TRUE, 0);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Focus lost to one of our own boxes, or while a menu is open, does not count as
            // leaving the program.
            if (m_ownModal == 0 && !CurrentMenuView().active && m_activated) {
                m_activated = false;
                SetAppActive(false);
                PostMessage(main, WM_ACTIVATEAPP, FALSE, 0);
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The last frame covers the exposed area at once; the program's own repaint follows
            // through the invalidation.
            Present();
            InvalidateRect(main, nullptr, FALSE);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // A full-screen move says nothing about the normal window, so the stored position is
            // left for the return from full screen.
            if (!m_fullScreen) {
                // Set around the call alone, to tell WindowChanged that SDL already has this
                // position.
                m_fromSystem = true;
                SetWindowPos(main, nullptr, w.data1, w.data2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                m_fromSystem = false;
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdatePhysicalSize();
            m_overlayDirty = true;
            Present();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A minimise that the program made comes back as an event too; IsIconic is then
            // already true and nothing is posted.
            if (!IsIconic(main)) PostMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Likewise, a restore that the program began finds the window no longer iconic and
            // stops here.
            if (IsIconic(main)) {
                m_fromSystem = true;
                ShowWindow(main, SW_RESTORE);
                m_fromSystem = false;
            }
            break;
        case SDL_WINDOWEVENT_LEAVE: {
            // The position is passed on as GetCursorPos gives it; what changes is that the pointer
            // no longer counts as over the window.
            POINT p;
            GetCursorPos(&p);
            SetPointer(p, false);
            break;
        }
        default: break;
        }
    }

    // Builds the wParam of client mouse messages from SDL's current state, because SDL's mouse
    // events carry no modifier keys.
    static WPARAM MouseKeys() {
        Uint32 b = SDL_GetMouseState(nullptr, nullptr);
        SDL_Keymod mod = SDL_GetModState();
        WPARAM k = 0;
        if (b & SDL_BUTTON_LMASK) k |= MK_LBUTTON;
        if (b & SDL_BUTTON_RMASK) k |= MK_RBUTTON;
        if (b & SDL_BUTTON_MMASK) k |= MK_MBUTTON;
        if (mod & KMOD_SHIFT) k |= MK_SHIFT;
        if (mod & KMOD_CTRL) k |= MK_CONTROL;
        return k;
    }

    void Mouse(HWND main, int px, int py, int button, bool down) {
        // px and py are pixels of the SDL window. Screen coordinates go into the pointer record
        // and the non-client messages, client coordinates into the client messages.
        POINT screen = PhysicalToScreen(px, py);
        const WindowState* w = GetWindowState(main);
        if (!w) return;
        // The right and bottom edges are exclusive: a window at x 10 with width 640 covers 10 to
        // 649.
        bool overWindow = screen.x >= w->x && screen.y >= w->y && screen.x < w->x + w->width && screen.y < w->y + w->height;
        SetPointer(screen, overWindow);
        POINT c;
        bool client = WindowPointToClient(px, py, c);
        // Tested only where the client area was missed, so a point is never both client and menu
        // bar.
        bool bar = !client && overWindow && GetMenu(main) && screen.y - w->y < kMenuBarHeight;
        LPARAM screenParam = MAKELPARAM(screen.x, screen.y);
        if (button == 0) {
            if (client) {
                // Both messages are coalesced, so a fast mouse cannot fill the queue with old
                // positions.
                PostCoalescedMessage(main, WM_SETCURSOR, reinterpret_cast<WPARAM>(main), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                PostCoalescedMessage(main, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(c.x, c.y));
            } else {
                int hit = bar ? HTMENU : HTNOWHERE;
                PostCoalescedMessage(main, WM_SETCURSOR, reinterpret_cast<WPARAM>(main), MAKELPARAM(hit, WM_MOUSEMOVE));
                PostCoalescedMessage(main, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), screenParam);
            }
            return;
        }
        UINT msg = 0;
        if (client) {
            switch (button) {
            case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
            case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
            case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
            // Further buttons have no message here and are dropped. Outside the client area this
            // goes for the middle button too.
            default: return;
            }
            PostMessage(main, msg, MouseKeys(), MAKELPARAM(c.x, c.y));
            return;
        }
        switch (button) {
        case SDL_BUTTON_LEFT: msg = down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP; break;
        case SDL_BUTTON_RIGHT: msg = down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP; break;
        default: return;
        }
        // Non-client messages carry the hit-test code in wParam, where client messages have the
        // key flags, and screen coordinates in lParam.
        PostMessage(main, msg, static_cast<WPARAM>(bar ? HTMENU : HTNOWHERE), screenParam);
    }

    void Key(HWND main, const SDL_KeyboardEvent& k) {
        int vk = GenericVirtualKey(VirtualKeyFromSdl(k.keysym.scancode, k.keysym.sym));
        // Keys without a virtual-key code are dropped before they can touch m_altAlone.
        if (vk == 0) return;
        bool down = k.type == SDL_KEYDOWN;
        // On Alt's own release SDL's modifier state may no longer include it, so the key itself is
        // tested as well.
        bool alt = (k.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
        if (down) {
            // True from the first press of Alt until another key goes down. For Alt+F4, Alt sets
            // it, F4 clears it, and the release of Alt goes out as a plain WM_KEYUP.
            if (vk == VK_MENU && !k.repeat) m_altAlone = true;
            else if (vk != VK_MENU) m_altAlone = false;
        }
        // Repeat count 1 in the low word, scan code in bits 16 to 23. The code is SDL's own
        // number, not a PC scan code: A is 4, so its first press gives 0x00040001.
        LPARAM lParam = 1 | (static_cast<LPARAM>(k.keysym.scancode & 0xFF) << 16);
        // Bit 29 says Alt is held, bit 30 that the key was down before, bit 31 that it is being
        // released. Releasing A without Alt gives 0xC0040001.
        if (alt && vk != VK_MENU) lParam |= 1 << 29;
        if (k.repeat || !down) lParam |= 1 << 30;
        if (!down) lParam |= static_cast<LPARAM>(1u << 31);
        UINT msg;
        if (vk == VK_MENU && !down && !m_altAlone) {
            msg = WM_KEYUP;  // Alt used with another key: no menu
        } else if (alt || vk == VK_F10) {
            // F10 counts as a system key even without Alt, as in Windows, where it leads to the
            // menu bar.
            msg = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
        } else {
            msg = down ? WM_KEYDOWN : WM_KEYUP;
        }
        PostMessage(main, msg, static_cast<WPARAM>(vk), lParam);
    }

    bool m_started = false;
    bool m_noFocusEvents = false;
    Uint32 m_wakeEvent = 0;
    // Atomic because Wake may read it from another thread during a wait.
    std::atomic<bool> m_waiting{false};
    // The window that SDL shows; events are posted to it. Null until WindowChanged names one, and
    // again after DestroySdl.
    HWND m_hwnd = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_Texture* m_overlay = nullptr;
    int m_overlayW = 0, m_overlayH = 0;
    std::vector<std::uint32_t> m_overlayPixels;
    bool m_overlayDirty = true;
    bool m_overlayEmpty = true;
    bool m_haveFrame = false;
    std::vector<std::uint32_t> m_frame;  // the last frame, 0xAARRGGBB, as uploaded
    int m_framesMade = 0;
    bool m_vsyncArmed = false;
    SdlPresentDevice m_device;
    // Client position of the frame's top-left corner, applied when drawing, so m_frame itself
    // holds the picture unshifted.
    int m_frameX = 0, m_frameY = 0;
    std::string m_title;
    bool m_visible = false;
    bool m_minimized = false;
    bool m_fullScreen = false;
    // True while WindowChanged is passing state to SDL.
    bool m_applying = false;
    // True while a move or restore that SDL reported is being taken into the window state.
    bool m_fromSystem = false;
    bool m_activated = false;
    bool m_altAlone = false;
    int m_ownModal = 0;
    std::map<int, SDL_Cursor*> m_cursors;
    std::map<int, OverlayPainter> m_painters;
    int m_nextPainter = 0;
};

// Made on first use. A presentation call that comes before Start finds an object without a
// renderer, and returns.
SdlWindowing& Sdl() {
    static SdlWindowing s;
    return s;
}

}  // namespace

bool StartSdlWindowing() { return Sdl().Start(); }
void StopSdlWindowing() { Sdl().Stop(); }
bool SdlWindowingHeadless() { return Sdl().Headless(); }
// Calls nest, and each needs its EndOwnModal, or losing the focus stays ignored.
void BeginOwnModal() { Sdl().BeginModal(); }
void EndOwnModal() { Sdl().EndModal(); }

bool PresentationAvailable() { return Sdl().Available(); }
void UploadFrame(const PixelTarget& frame, int x, int y) { Sdl().Upload(frame, x, y); }
void PresentWindow() { Sdl().Present(); }
// Painters may be added before the window exists; they are kept and join the first overlay drawn.
int AddOverlayPainter(OverlayPainter painter) { return Sdl().AddPainter(std::move(painter)); }
void RemoveOverlayPainter(int id) { Sdl().RemovePainter(id); }
bool ReadWindowPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    return Sdl().Read(pixels, width, height);
}
bool ArmVSyncForNextPresent() { return Sdl().ArmVSync(); }
PresentationTextures GetPresentationTextures() { return Sdl().Textures(); }

}  // namespace platform
