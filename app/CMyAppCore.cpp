/*
 * Carries the game's side of the application: it loads the material that is drawn and answers
 * window messages as a hook. Creation registers the hook, reads the constants, picks the material
 * folder from them and then loads the fade picture from that folder. A chip picture must be loaded
 * before the map shows anything. Mouse movement and a timer share the cursor state, hiding a
 * resting cursor and showing it again when it moves. Screenshots stamp and save the drawing
 * surface through a small adapter.
 */
#include "CMyAppCore.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "GameDrawing.h"
#include "GamePaths.h"
#include "Screenshot.h"
#include "engine/SvFont.h"
#include "platform/sound/Beep.h"
#include "platform/window/Dialog.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"
#include "platform/files/Paths.h"
#include "platform/window/Window.h"
#include "resources/DialogResource.h"
#include "resources/ResourceIds.h"

const char* const CMyAppCore::kLoadRealmFailed = "Load Realm failed";
const char* const CMyAppCore::kLoadMapChipFailed = "LoadMapChip Failed";
const char* const CMyAppCore::kResetQuestion = "リセットしますか？";
const char* const CMyAppCore::kVersionTitle = "バージョン情報";

namespace {

// The version dialog's lines as the text of our box: its text items in
// order, a blank line where the dialog has an etched rule between them.
std::string VersionBoxText() {
    const resources::DialogTemplate* dialog = resources::FindDialog(resources::IDD_VERSION);
    std::string text;
    bool rule = false;
    if (dialog) {
        for (const resources::DialogItem& item : dialog->items) {
            // A rule only counts once some text exists, so one at the top adds no blank line, and
            // several in a row add just one.
            if (item.kind == resources::DialogItem::Kind::EtchedRule) rule = !text.empty();
            if (item.kind != resources::DialogItem::Kind::Text || !item.text) continue;
            if (!text.empty()) text += rule ? "\n\n" : "\n";
            text += item.text;
            rule = false;
        }
    }
    return text;
}

const char* VersionBoxTitle() {
    const resources::DialogTemplate* dialog = resources::FindDialog(resources::IDD_VERSION);
    return dialog && dialog->title ? dialog->title : CMyAppCore::kVersionTitle;
}

}  // namespace

CMyAppCore::CMyAppCore() = default;

CMyAppCore::~CMyAppCore() = default;

int CMyAppCore::OnCreateGame() {
    AddHook(this);

    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetWindowCursor(arrow);
    SetCursor(arrow);

    // A missing or broken Orv.cfg leaves the table as far as it was read.
    m_constants.Load(ExePath("Orv.cfg"), nullptr);
    // Must follow the constants, which decide the folder, and precede every MaterialPath call,
    // which builds on it.
    m_materialFolder = ChooseMaterialFolder(m_constants);

    // A missing fade picture stays empty and the fade draws nothing.
    m_fade.Load(MaterialPath("fade.bmp"));
    PrepareFadePicture(m_fade);
    return 0;
}

void CMyAppCore::OnDestroyGame() {
    RemoveHook(this);
    DetachFromWindow();
    StopCursorTimer();
}

const char* CMyAppCore::MaterialPath(const char* name) const { return MaterialPathIn(m_materialFolder, name); }

bool CMyAppCore::FileExists(const char* path) { return FileExistsAt(path); }

bool CMyAppCore::DirectoryExists(const char* path) { return DirectoryExistsAt(path); }

void CMyAppCore::LoadRealm(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "m-map%d.dat", n);
    WriteLog((std::string("【") + name + "】をロードします").c_str());
    // The map comes first: when it fails, the throw leaves the realm table untouched. The thrown
    // value is a plain C string, so a handler must catch const char*.
    if (m_chipMap.Load(MaterialPath(name)) != 0) throw kLoadRealmFailed;

    std::snprintf(name, sizeof name, "RE%dF.dat", n);
    // A missing realm file leaves the table as it is.
    LoadAssignments(m_realmTable, MaterialPath(name), nullptr);
}

void CMyAppCore::LoadMapChip(const char* name) {
    if (!m_mapChip.Load(MaterialPath(name))) throw kLoadMapChipFailed;
    // Reached only after a successful load. The map keeps a pointer to this member, so loading
    // another picture later changes what it draws without a new call.
    m_chipMap.SetChipImage(&m_mapChip);
}

void CMyAppCore::DrawMap(SvDIB* target, int mapX, int mapY) { DrawMapOn(m_chipMap, target, mapX, mapY); }

void CMyAppCore::DrawFade(SvDIB* target, int level) { DrawFadeOn(&m_fade, target, level); }

int CMyAppCore::DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text,
                         int escapement, int orientation) {
    SvFont& font = GetApplicationFont();
    // Working on a copy keeps the face and the other fields. Height, width and both angles are set
    // on every call, so no size or tilt carries over from an earlier text.
    LOGFONTA logFont = *font.GetLogFont();
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfHeight = size;
    logFont.lfWidth = 0;
    font.SetLogFont(&logFont);
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    // Colour parts wrap instead of being clamped: 256 becomes 0 and -1 becomes 255.
    return RendererTextOut(target, x, y, text ? text : "", length, RGB(red & 0xFF, green & 0xFF, blue & 0xFF));
}

namespace {

// The BMP file SvDIB writes for a picture of this size and depth: a 54-byte
// header, the colour table of 8-bit pictures, the rows.
std::uintmax_t BmpBytes(int width, int height, int bitCount) {
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 units, so
    // 12 bytes for 9 bytes of colour.
    const std::uintmax_t stride = static_cast<std::uintmax_t>(((width * bitCount + 31) / 32) * 4);
    return 54 + (bitCount == 8 ? 1024 : 0) + stride * static_cast<std::uintmax_t>(height);
}

bool WrittenWhole(const std::string& name, std::uintmax_t bytes) {
    const std::optional<std::string> path = platform::FindExisting(name);
    std::error_code error;
    // The error is tested after the size call has set it. A file cut short, for example by a full
    // disk, fails the comparison.
    return path && std::filesystem::file_size(*path, error) == bytes && !error;
}

// Lends the application's text drawing and the surface to TakeScreenshot. It holds references
// only, so both must outlive it.
class BackSurfaceShot : public IScreenshotSurface {
public:
    BackSurfaceShot(CMyAppCore& app, SvDIB& surface) : m_app(app), m_surface(surface) {}

    void DrawStamp(const char* text) override {
        // The black copy goes first, one pixel right and down, so the light text drawn over it
        // gets a shadow. Both stay in the surface's pixels.
        m_app.DrawText(&m_surface, 11, 461, 16, 0, 0, 0, text, 0, 0);
        m_app.DrawText(&m_surface, 10, 460, 16, 250, 251, 255, text, 0, 0);
    }

    bool Save(const char* path, bool with32) override {
        if (!m_surface.GetBits()) return false;
        m_surface.SaveBMP(path, with32);
        // The picture writer reports nothing: the file must be there whole.
        const int w = m_surface.GetWidth(), h = m_surface.GetHeight(), bits = m_surface.GetBitCount();
        // The main file is expected with 8 bits for an 8-bit surface and 24 for any other depth.
        // The 32-bit twin, named with "32" after the full path, is checked only for a 32-bit
        // surface.
        const int savedBits = bits == 8 ? 8 : 24;
        if (!WrittenWhole(path, BmpBytes(w, h, savedBits))) return false;
        if (with32 && bits == 32 && !WrittenWhole(std::string(path) + "32", BmpBytes(w, h, 32))) return false;
        return true;
    }

private:
    CMyAppCore& m_app;
    SvDIB& m_surface;
};

}  // namespace

std::string CMyAppCore::Screenshot(bool with32) {
    SvDIB* surface = GetDrawingSurface();
    if (!surface) {
        MessageBeep(0xFFFFFFFF);
        return "";
    }
    BackSurfaceShot shot(*this, *surface);
    return TakeScreenshot(shot, with32);
}

void CMyAppCore::ShowCursor(bool show) {
    // Only changes reach the system, so its display count moves one step.
    if (show == m_cursorShown) return;
    m_cursorShown = show;
    ::ShowCursor(show ? TRUE : FALSE);
}

void CMyAppCore::StartCursorTimer(HWND window) {
    m_cursorWindow = window;
    // Starting again with the same window and id replaces the running timer, so the wait begins
    // anew.
    SetTimer(window, kCursorTimerId, kCursorTimerMs, nullptr);
}

void CMyAppCore::StopCursorTimer() {
    // The window doubles as the mark of a running timer: null means there is none, which makes
    // repeated stops harmless.
    if (m_cursorWindow) KillTimer(m_cursorWindow, kCursorTimerId);
    m_cursorWindow = nullptr;
}

LRESULT CMyAppCore::OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER: {
        if (wParam != kCursorTimerId) return 0;
        POINT screen{};
        GetCursorPos(&screen);
        POINT client = screen;
        if (m_cursorWindow) ScreenToClient(m_cursorWindow, &client);
        // The cursor stays visible while a box or menu is open, or when another window lies under
        // it. The position test fails only when both client coordinates are 0 or less.
        if (GetModalLoops() <= 0 && (client.x > 0 || client.y > 0) && !IsMenuOverPicture() && m_cursorWindow &&
            WindowFromPoint(screen) == m_cursorWindow)
            ShowCursor(false);
        // The timer fires once per rest, whether or not the cursor was hidden; the next real
        // movement starts it again.
        StopCursorTimer();
        return 1;
    }
    case WM_MOUSEMOVE: {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // Windows also sends this message when the mouse has not moved, for example after windows
        // change. Without the comparison such a message would bring a hidden cursor back.
        if (x != m_lastMouseX || y != m_lastMouseY) {
            m_lastMouseX = x;
            m_lastMouseY = y;
            ShowCursor(true);
            // Comes before the start, which overwrites the stored window; a timer on a different
            // window could not be stopped afterwards.
            StopCursorTimer();
            StartCursorTimer(hwnd);
        }
        return 0;
    }
    case WM_ENTERMENULOOP:
        // A menu needs a visible cursor. With the timer stopped, hiding waits until the mouse
        // moves again.
        if (!m_cursorShown) ShowCursor(true);
        StopCursorTimer();
        return 0;
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        // The high bit tells whether Shift is down at this moment; if so, the 32-bit twin is asked
        // for as well.
        case VK_PAUSE: Screenshot((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0); return 1;
        case VK_F11: EnterFullScreen(); return 1;
        case VK_F12: LeaveFullScreen(); return 1;
        default: return 0;
        }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kResetCommand:
            // Only the flag is set here; the restart itself is left to whoever reads
            // IsRestartRequested.
            if (AskBox(kResetQuestion, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) RequestRestart(true);
            return 1;
        case kVersionCommand:
            // Our own box in place of the version dialog: it closes with OK
            // or Esc.
            ChangeModalLoops(1);
            // The box runs its own message loop, so window messages still arrive here. The raised
            // depth keeps a cursor timer that fires meanwhile from hiding the cursor, and must be
            // lowered again by the same amount.
            MessageBoxA(GetMainWindowHandle(), VersionBoxText().c_str(), VersionBoxTitle(), MB_OK | MB_ICONINFORMATION);
            ChangeModalLoops(-1);
            ResetFrameTimer();
            return 1;
        default: return 0;
        }
    default: return 0;
    }
}
