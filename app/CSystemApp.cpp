/*
 * Carries the main window from start to end: OnCreate reads the settings and starts the devices,
 * OnMessage serves messages and the menu, Present shows frames, and the destructor undoes what was
 * changed. A message passes the screen mode first, then the hooks, then the switch, and last
 * SvApp. OnCommand changes the live fields and stores them through WriteSetting, and
 * UpdateMenuMarks reads the same fields when a menu opens. The settings file has one current
 * section shared by reads and writes, so it must be set before the keys that belong to it.
 */
#include "CSystemApp.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/SvPopupMenu.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/window/Dialog.h"
#include "platform/window/ScreenDepth.h"
#include "platform/window/ScreenSaver.h"
#include "resources/MenuResource.h"
#include "resources/ResourceIds.h"

using namespace resources;

const char* const CSystemApp::kVSyncNeedsDDrawText =
    "この設定でV-Syncを有効にするにはDirectDrawを有効にする必要があります";
// Asked by ID_SAVER_BLOCK: OK blocks the saver, Cancel allows it. The warning about display power
// holds because OnMessage swallows SC_MONITORPOWER together with SC_SCREENSAVE.
const char* const CSystemApp::kScreenSaverQuestion =
    "スクリーンセーバを起動しないように試みます。\n"
    "この設定は、ジョイパッドでプレイしていてスクリーンセーバが起動してしまう場合にのみ使用して下さい。\n\n"
    "この設定により、ディスプレイ電源ＯＦＦも無効になります。\n"
    "ノートＰＣなど電源管理が特に必要な環境では、長時間放置しないよう注意して下さい";

namespace {

constexpr const char* kSystem = "System";

struct FpsCommand {
    UINT id;
    int fps;
};
// These rates go to the timer as they are; m_drawSkip and its menu marks stay unchanged.
constexpr FpsCommand kFpsCommands[] = {
    {ID_FPS_60, 60}, {ID_FPS_45, 45}, {ID_FPS_30, 30}, {ID_FPS_20, 20},
    {ID_FPS_15, 15}, {ID_FPS_10, 10}, {ID_FPS_5, 5},   {ID_FPS_1, 1},
};

}  // namespace

CSystemApp::CSystemApp() = default;

CSystemApp::~CSystemApp() {
    Log("CSystemApp: 終了します\n");
    // Back to window mode while every member still answers the window's
    // messages: the screen mode's own destructor runs after the hook list
    // and the devices are gone, and leaving full screen sends messages.
    m_screen.RestoreWindow();
    // The desktop gets its screen saver back whatever the setting was.
    if (!m_bScreenSaverOK) platform::SetScreenSaverAllowed(true);
    // Pairs with the Add in OnCreate. It comes after RestoreWindow because the messages sent while
    // leaving full screen still run through the hook list.
    m_hooks.Remove(&m_mouse);
}

// A player's run writes the log nowhere (no listener is installed).
void CSystemApp::Log(const char* text, int length) { platform::WriteDebugLog(text, length); }
// A null text is passed on with length 0, so strlen never sees it.
void CSystemApp::Log(const char* text) { Log(text, text ? static_cast<int>(std::strlen(text)) : 0); }

int CSystemApp::OnCreate() {
    // 1. The window: 640x480 client area, centred.
    SvApp::OnCreate();
    SetClientSize(kClientWidth, kClientHeight, true);
    CentreWindow();
    Log("CSystemApp: 起動します\n");

    // 2. The settings file.
    std::string path = std::string(GetProgramDir()) + "Setting.ini";
    // Path and section must be set before the first GetInt below, as those reads name only a key.
    m_ini.SetPath(path.c_str());
    m_ini.SetSection(kSystem);
    // The report goes through this class's MessageBox, so a failed write during play also counts
    // as modal and resets the frame timer.
    m_ini.SetWriteFailureReport([this](const char* text) { MessageBox(text, MB_OK | MB_ICONEXCLAMATION); });

    // 3. The window menu.
    RegisterMenus();
    HMENU menu = LoadMenuA(GetInstance(), MAKEINTRESOURCEA(IDR_MENU_SYSTEM));
    ::SetMenu(m_hwnd, menu);

    // 4. Menu mode, keeping the client size.
    m_screen.SetMenuMode(m_ini.GetInt("MenuMode", 2), true);
    ApplyClientSize(true);

    // 5. Back surface at least 24 bits deep, its DC and the font.
    m_screenBits = platform::ScreenBitsPerPixel();
    // A 16-bit screen still gets a 24-bit surface, while a 32-bit screen keeps 32.
    int depth = std::max(m_screenBits, 24);
    RECT client;
    // This is the override below, so the surface includes the rows the menu bar covers and
    // DrawToClient can shift it up by that amount.
    GetClientSize(&client);
    m_backSurface.Create(client.right - client.left, client.bottom - client.top, depth);
    HDC dc = m_backSurface.GetDC(true);
    m_backSurface.SetColorKey(0);
    m_font.SetFace("ＭＳ Ｐ明朝", 14, 7);
    if (dc) SetTextColor(dc, RGB(192, 192, 192));
    m_text.SetFont(&m_font);

    // 6. Joystick.
    if (m_ini.GetInt("bJoyPad", 0) != 0) m_keys.Detect();

    // 7. Screen saver and V-sync.
    m_bScreenSaverOK = m_ini.GetInt("bScreenSaverOK", 1);
    platform::SetScreenSaverAllowed(m_bScreenSaverOK != 0);
    m_vsync = m_ini.GetInt("VSync", 0);
    m_vsyncMode = m_ini.GetInt("VSyncMode", 1);
    m_vsyncA = m_ini.GetInt("VSyncA", 0);

    // 8. Frame rate. DrawSkip is kept in range: -1 would divide by zero,
    // INT_MAX overflow DrawSkip + 1 and a huge value make every pass run
    // that many logic frames.
    m_timer.SetFPS(kFrameRate);
    m_timer.Reset();
    m_drawSkip = std::clamp(m_ini.GetInt("DrawSkip", 0), 0, kMaxDrawSkip);
    // Integer division: DrawSkip 0 gives 35, 1 gives 17 and 34 gives 1.
    m_timer.SetFPS(kFrameRate / (m_drawSkip + 1));

    // 9. Music.
    m_ini.SetSection("BGM");
    int enableCD = m_ini.GetInt("EnableCD", 0);
    m_bgm.Init(m_hwnd, GetInstance(), enableCD != 0);

    // 10. Mouse.
    m_hooks.Add(&m_mouse);

    // 11. Full screen last; the section stays System.
    m_ini.SetSection(kSystem);
    // The section was BGM until the line above; without the switch back, bFullScreen would be
    // looked up among the music keys.
    if (m_ini.GetInt("bFullScreen", 0) != 0) m_screen.SetFullScreen(kClientWidth, kClientHeight, m_screenBits);
    return 0;
}

// With a bar of 20 rows a top of 0 becomes -20, so bottom - top grows by 20. Callers must take the
// height as that difference and not read bottom alone.
void CSystemApp::GetClientSize(RECT* rect) {
    if (!rect) return;
    SvChildWindow::GetClientSize(rect);
    rect->top -= m_screen.GetMenuHeight();
}

// The depth stays raised until the timer has been reset, so code that checks GetModalDepth sees
// the box as open for the whole call.
int CSystemApp::MessageBox(const char* text, UINT flags) {
    ++m_modalDepth;
    int answer = SvApp::MessageBox(text, flags);
    m_timer.Reset();
    --m_modalDepth;
    return answer;
}

// m_ddrawOn follows the result, and Present reads it to choose between the DirectDraw back buffer
// and a direct copy to the window. A failed start therefore leaves drawing on the window path.
bool CSystemApp::InitDDraw() {
    Log("InitDDraw..\n");
    m_ddrawOn = m_ddraw.Init(GetWindowHandle()) ? 1 : 0;
    Log(m_ddrawOn ? "Direct Draw を使用します\n" : "Direct Draw を使用できません\n");
    return m_ddrawOn != 0;
}

// Leaves m_dsoundOn at 0, which makes ReleaseDSound return at its first test and ID_DIRECTSOUND
// leave without writing a setting.
bool CSystemApp::InitDSound() {
    Log("InitDSound..\n");
    m_dsoundOn = 0;
    Log("Direct Sound を使用できません\n");
    return false;
}

// Does nothing when DirectDraw is off, so it may be called repeatedly. Clearing the flag sends the
// next Present back to DrawToClient.
void CSystemApp::ReleaseDDraw() {
    if (!m_ddrawOn) return;
    Log("Direct Draw 解放\n");
    m_ddraw.ReleaseAll();
    m_ddrawOn = 0;
}

void CSystemApp::ReleaseDSound() {
    if (!m_dsoundOn) return;
    Log("Direct Sound 解放\n");
    m_dsoundOn = 0;
}

bool CSystemApp::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Runs before the hooks, so the screen mode sees even a message that a hook then consumes.
    m_screen.HookMessage(m_hwnd, msg, wParam, lParam);
    if (m_hooks.Dispatch(m_hwnd, msg, wParam, lParam)) return true;
    switch (msg) {
    case WM_INITMENUPOPUP: UpdateMenuMarks(reinterpret_cast<HMENU>(wParam)); break;
    case WM_PAINT: Paint(); return true;
    // The result is returned directly: an id OnCommand does not serve yields false here and does
    // not reach SvApp::OnMessage.
    case WM_COMMAND: return OnCommand(LOWORD(wParam));
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of the code internally, so they are masked off before
        // comparing.
        WPARAM code = wParam & 0xFFF0;
        if (code == SC_SCREENSAVE || code == SC_MONITORPOWER) {
            if (!m_bScreenSaverOK) return true;
            // An allowed saver or power-off first takes the program out of full screen; the
            // message then goes on to SvApp.
            m_screen.RestoreWindow();
        }
        break;
    }
    case WM_RBUTTONDOWN:
        // Mode 1 is the normal menu; in the other modes a right click opens the same menu at the
        // cursor.
        if (m_screen.GetMenuMode() != 1)
            ShowPopupMenu(nullptr, m_screen.GetMenu(), kPopupCursorPosition, kPopupCursorPosition, TPM_RIGHTBUTTON,
                          nullptr);
        break;
    // The menu loop blocks like a message box, so it counts in the same depth. Enter and exit must
    // stay balanced, or GetModalDepth would never return to 0.
    case WM_ENTERMENULOOP: ++m_modalDepth; break;
    case WM_EXITMENULOOP:
        --m_modalDepth;
        m_timer.Reset();
        break;
    default: break;
    }
    return SvApp::OnMessage(msg, wParam, lParam);
}

void CSystemApp::UpdateMenuMarks(HMENU opened) {
    // Both the menu being opened and the screen mode's whole menu are marked, since either may be
    // the one on display. IsMenu drops a handle that is null or not a menu.
    HMENU menus[2] = {opened, m_screen.GetMenu()};
    for (HMENU menu : menus) {
        if (!IsMenu(menu)) continue;
        CheckMenuRadioItem(menu, ID_MENU_NORMAL, ID_MENU_POPUP, ID_MENU_NORMAL + m_screen.GetMenuMode() - 1,
                           MF_BYCOMMAND);
        CheckMenuRadioItem(menu, ID_JOYPAD_ON, ID_JOYPAD_OFF, m_keys.IsEnabled() ? ID_JOYPAD_ON : ID_JOYPAD_OFF,
                           MF_BYCOMMAND);
        CheckMenuRadioItem(menu, ID_FULLSCREEN, ID_WINDOWMODE, m_screen.IsFullScreen() ? ID_FULLSCREEN : ID_WINDOWMODE,
                           MF_BYCOMMAND);
        CheckMenuRadioItem(menu, ID_SAVER_ALLOW, ID_SAVER_BLOCK, m_bScreenSaverOK ? ID_SAVER_ALLOW : ID_SAVER_BLOCK,
                           MF_BYCOMMAND);
        CheckMenuItem(menu, ID_DIRECTDRAW, MF_BYCOMMAND | (m_ddrawOn ? MF_CHECKED : MF_UNCHECKED));
        CheckMenuItem(menu, ID_DIRECTSOUND, MF_BYCOMMAND | (m_dsoundOn ? MF_CHECKED : MF_UNCHECKED));
        CheckMenuItem(menu, ID_CDDA, MF_BYCOMMAND | (m_bgm.IsCDOpen() ? MF_CHECKED : MF_UNCHECKED));
        // Any skip other than 0 marks the half item, so a DrawSkip of 5 from the file shows as
        // half.
        CheckMenuRadioItem(menu, ID_DRAW_NORMAL, ID_DRAW_HALF, m_drawSkip == 0 ? ID_DRAW_NORMAL : ID_DRAW_HALF,
                           MF_BYCOMMAND);
        CheckMenuItem(menu, ID_VSYNC, MF_BYCOMMAND | (m_vsync ? MF_CHECKED : MF_UNCHECKED));
        CheckMenuItem(menu, ID_VSYNC_WINDOW, MF_BYCOMMAND | (m_vsyncA ? MF_CHECKED : MF_UNCHECKED));
        EnableMenuItem(menu, ID_VSYNC_WINDOW, MF_BYCOMMAND | (m_vsync ? MF_ENABLED : MF_GRAYED));
        // A hand-edited mode other than 0 and 1 marks neither item.
        UINT mode = m_vsyncMode == 0 ? ID_VSYNC_CONIO : m_vsyncMode == 1 ? ID_VSYNC_IDD2 : 0;
        CheckMenuRadioItem(menu, ID_VSYNC_CONIO, ID_VSYNC_IDD2, mode, MF_BYCOMMAND);
    }
}

// The section stays changed after the write: once DirectDraw has been toggled it is DirectDraw, so
// a later read must set its own.
bool CSystemApp::WriteSetting(const char* section, const char* key, int value) {
    m_ini.SetSection(section);
    return m_ini.WriteInt(key, value);
}

// Steps from the timer's current rate, so a rate picked from the FPS commands is scaled and not
// replaced: 60 becomes 30 on the way to skip 1. When the target is already reached, the rate stays
// as it is.
void CSystemApp::ChangeDrawSkipTo(int target) {
    // The rate is an integer: halving truncates, so 35 -> 17 -> 35, but
    // an even rate does not come back to itself (30 -> 15 -> 31).
    while (m_drawSkip < target) {
        m_timer.SetFPS(m_timer.GetFPS() / 2);
        ++m_drawSkip;
    }
    while (m_drawSkip > target) {
        m_timer.SetFPS(m_timer.GetFPS() * 2 + 1);
        --m_drawSkip;
    }
}

bool CSystemApp::OnCommand(UINT id) {
    switch (id) {
    // Posted, not sent, so the window closes only after this command has returned to the message
    // loop.
    case ID_EXIT: PostMessage(GetWindowHandle(), WM_CLOSE, 0, 0); return true;
    case ID_MENU_NORMAL:
    case ID_MENU_AUTOHIDE:
    case ID_MENU_POPUP: {
        // Relies on the three ids being consecutive: the first gives mode 1, the next two 2 and 3.
        // UpdateMenuMarks turns the mode back into an id with the reverse sum.
        int mode = static_cast<int>(id - ID_MENU_NORMAL) + 1;
        m_screen.SetMenuMode(mode, true);
        WriteSetting(kSystem, "MenuMode", mode);
        return true;
    }
    case ID_JOYPAD_ON:
        m_keys.Detect();
        WriteSetting(kSystem, "bJoyPad", 1);  // whatever the detection found
        return true;
    case ID_JOYPAD_OFF:
        m_keys.TakeEnabled();
        WriteSetting(kSystem, "bJoyPad", 0);
        return true;
    case ID_FULLSCREEN:
        // The depth is asked anew because the desktop may have changed since the start. The
        // setting is written only when the switch succeeds, so a refused mode is not tried at the
        // next start.
        if (m_screen.SetFullScreen(m_width, m_height, platform::ScreenBitsPerPixel()))
            WriteSetting(kSystem, "bFullScreen", 1);
        return true;
    case ID_WINDOWMODE:
        if (m_screen.RestoreWindow()) WriteSetting(kSystem, "bFullScreen", 0);
        return true;
    case ID_SAVER_ALLOW:
        m_bScreenSaverOK = 1;
        platform::SetScreenSaverAllowed(true);
        WriteSetting(kSystem, "bScreenSaverOK", 1);
        return true;
    case ID_SAVER_BLOCK:
        // Any answer but OK stores 1, so Cancel also lifts a block that was set before.
        m_bScreenSaverOK = MessageBox(kScreenSaverQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? 0 : 1;
        platform::SetScreenSaverAllowed(m_bScreenSaverOK != 0);
        WriteSetting(kSystem, "bScreenSaverOK", m_bScreenSaverOK);
        return true;
    case ID_DIRECTDRAW:
        if (!m_ddrawOn) {
            // A failed start leaves both the flag and the stored setting as they were.
            if (!InitDDraw()) return true;  // nothing written
        } else {
            ReleaseDDraw();
        }
        WriteSetting("DirectDraw", "DDraw", m_ddrawOn);
        return true;
    case ID_DIRECTSOUND:
        if (!m_dsoundOn) {
            if (!InitDSound()) return true;
        } else {
            ReleaseDSound();
        }
        WriteSetting("DirectSound", "DSound", m_dsoundOn);
        return true;
    case ID_CDDA: {
        bool on = !m_bgm.IsCDOpen();
        if (m_bgm.EnableCD(on)) WriteSetting(kSystem, "bCD-DA", on ? 1 : 0);
        return true;
    }
    case ID_DRAW_NORMAL:
        ChangeDrawSkipTo(0);
        WriteSetting(kSystem, "DrawSkip", m_drawSkip);
        return true;
    case ID_DRAW_HALF:
        ChangeDrawSkipTo(1);
        WriteSetting(kSystem, "DrawSkip", m_drawSkip);
        return true;
    case ID_VSYNC:
        // Switching off always works. Switching on in mode 1 needs a DirectDraw object, as
        // WaitVSync waits on it; mode 0 does not. After a refusal m_vsync is still 0, and that 0
        // is what gets written.
        if (m_vsync) {
            m_vsync = 0;
        } else if (m_vsyncMode == 0 || m_ddraw.GetDirectDraw()) {
            m_vsync = 1;
        } else {
            MessageBox(kVSyncNeedsDDrawText, MB_OK | MB_ICONINFORMATION);
        }
        WriteSetting(kSystem, "VSync", m_vsync);
        return true;
    case ID_VSYNC_WINDOW:
        m_vsyncA = m_vsyncA ? 0 : 1;
        WriteSetting(kSystem, "VSyncA", m_vsyncA);
        return true;
    case ID_VSYNC_CONIO:
        m_vsyncMode = 0;
        WriteSetting(kSystem, "VSyncMode", 0);
        return true;
    case ID_VSYNC_IDD2:
        m_vsyncMode = 1;
        WriteSetting(kSystem, "VSyncMode", 1);
        return true;
    default: break;
    }
    // The ids left over are searched in the rate table; one found in neither place returns false.
    for (const FpsCommand& c : kFpsCommands) {
        if (c.id == id) {
            m_timer.SetFPS(c.fps);  // not stored
            return true;
        }
    }
    return false;
}

void CSystemApp::DrawToClient() {
    HWND window = GetWindowHandle();
    HDC dc = ::GetDC(window);
    if (!dc) return;
    // With a 20-row bar the picture starts at y = -20, so its row 20 lands on the first client
    // row. The offset must match the one in GetClientSize.
    m_backSurface.DrawToDC(dc, 0, -m_screen.GetMenuHeight(), 0, 0, m_backSurface.GetWidth(), m_backSurface.GetHeight());
    ::ReleaseDC(window, dc);
}

void CSystemApp::Paint() {
    DrawToClient();
    // DrawToClient uses GetDC and not BeginPaint, so the update region has to be cleared here;
    // otherwise Windows would keep sending WM_PAINT.
    ValidateRect(m_hwnd, nullptr);
}

bool CSystemApp::Present(bool pauseWhileInactive) {
    // m_lastDrawn still holds the previous call's answer here, which told the caller whether to
    // draw the frame now being shown. A skipped frame leaves the back buffer as it was.
    if (m_ddrawOn && m_lastDrawn) {
        HDC dc = m_ddraw.GetBackBufferDC();
        if (dc) {
            m_backSurface.DrawToDC(dc, 0, 0, 0, 0, m_backSurface.GetWidth(), m_backSurface.GetHeight());
            m_ddraw.ReleaseDC();
        }
    }
    // Copying comes before this wait and showing after it, so the picture appears right at the
    // frame time.
    m_lastDrawn = m_timer.FrameWait(pauseWhileInactive);
    if (m_lastDrawn && !IsQuitting()) {
        // V-sync waits in full screen whenever it is on, but in a window only when m_vsyncA is set
        // too.
        if (m_vsync && (m_vsyncA || m_screen.IsFullScreen())) WaitVSync();
        if (m_ddrawOn) m_ddraw.Present(true);
        else DrawToClient();
    }
    return m_lastDrawn;
}

// Splits the wait into a coarse sleep and, in mode 1, the vertical blank. m_vsyncPrevious links
// one call to the next.
void CSystemApp::WaitVSync() {
    // The system timer already runs at 1 ms resolution here: nothing to raise.
    std::uint32_t now = timeGetTime();
    // The first call has no predecessor, so elapsed becomes 0 and it sleeps the full 13 ms.
    if (!m_vsyncStarted) {
        m_vsyncStarted = true;
        m_vsyncPrevious = now;
    }
    // The unsigned subtraction survives the wrap of timeGetTime: from 0xFFFFFFFE to 3 it gives 5.
    auto elapsed = static_cast<std::int32_t>(now - m_vsyncPrevious);
    // Sleep for the bulk of the frame, so that a wait ends about 13 ms after
    // the previous one started and only the rest is left to the blank wait.
    if (16 - elapsed > 4) Sleep(static_cast<std::uint32_t>(13 - elapsed));
    if (m_vsyncMode == 0) {
        // The display's retrace status port cannot be read by a program
        // here: only the sleep above remains of this mode.
    } else if (m_vsyncMode == 1) {
        // Mode 1 can be chosen while DirectDraw is off; then there is no object and only the sleep
        // remains.
        if (platform::IPresentDevice* dd = m_ddraw.GetDirectDraw()) dd->WaitForVerticalBlank();
    }
    // Stores the time taken at entry. The time after the waits would add their length to each
    // interval.
    m_vsyncPrevious = now;
}

// Calls the Windows function directly, so it needs no application object. Before the window exists
// the box has no owner and its title is empty.
int ErrorBox(const char* text, UINT flags) {
    char caption[SvApp::kCaptionSize] = {};
    HWND window = SvApp::GetWindowHandle();
    if (window) GetWindowTextA(window, caption, SvApp::kCaptionSize);
    return MessageBoxA(window, text, caption, flags);
}
