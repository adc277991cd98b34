/*
 * Runs the main window: registers its class, creates it, answers its messages and empties the
 * queue. The constructor has to run before CreateMainWindow, which uses the class name registered
 * there. WindowProc offers a message to the window's object first and takes the default path when
 * OnMessage returns false. The static quit flag joins the parts: closing or destroying the window
 * sets it, and PumpMessages reports it to the caller.
 */
#include "SvApp.h"

#include <cstring>

#include "platform/files/Encoding.h"
#include "platform/window/AppState.h"
#include "platform/system/CommandLine.h"
#include "platform/window/Dialog.h"

bool SvApp::s_active = false;
bool SvApp::s_quit = false;
HINSTANCE SvApp::s_instance = nullptr;
HWND SvApp::s_mainWindow = nullptr;
char SvApp::s_caption[kCaptionSize] = {};
std::string SvApp::s_programDir;
char SvApp::s_className[kClassNameSize] = {};

SvApp::SvApp() {
    // s_quit is not touched here; ResetProgramState clears it.
    s_active = false;
    s_caption[0] = '\0';
    m_cursor = nullptr;
    RegisterWindowClass();
}

SvApp::~SvApp() {
    // Destroyed here, while this object still answers its messages.
    if (m_hwnd && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
    if (s_mainWindow == m_hwnd) s_mainWindow = nullptr;
    m_hwnd = nullptr;
    // The class goes with its application, so that another one can register it.
    if (s_className[0]) UnregisterClassA(s_className, s_instance);
}

void SvApp::RegisterWindowClass() {
    ReadProgramDir();
    if (!RegisterClassNamed("SvApp")) throw static_cast<const char*>("ウィンドウクラスを登録できません");
}

bool SvApp::RegisterClassNamed(const char* name) {
    std::strncpy(s_className, name, kClassNameSize - 1);
    // strncpy writes no terminator when the name fills the space it is given.
    s_className[kClassNameSize - 1] = '\0';
    WNDCLASSEXA wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = &SvApp::WindowProc;
    wc.hInstance = s_instance;
    wc.hIcon = LoadIconA(s_instance, "IDI_ICON1");
    wc.hCursor = nullptr;         // set on WM_SETCURSOR
    wc.hbrBackground = nullptr;   // hollow: the window never erases
    wc.lpszClassName = s_className;
    return RegisterClassExA(&wc) != 0;
}

std::string SvApp::ProgramDirFromCommandLine(const char* line) {
    if (!line) return std::string();
    if (*line == '"') ++line;
    const char* exe = std::strstr(line, ".exe");
    // The search is case-sensitive and stops at the first match; without one the whole line is
    // scanned for backslashes.
    std::string out(line, exe ? static_cast<size_t>(exe - line) : std::strlen(line));
    // A path without a backslash has no folder part: the folder is empty.
    // The second byte of a two-byte character is no backslash.
    size_t end = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (platform::IsLeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) ++i;
        else if (out[i] == '\\') end = i + 1;
    }
    out.resize(end);
    return out;
}

void SvApp::ReadProgramDir() { s_programDir = ProgramDirFromCommandLine(GetCommandLineA()); }

HWND SvApp::CreateMainWindow(DWORD exStyle, DWORD style, const char* caption, HINSTANCE instance) {
    s_instance = instance;
    HWND h = Create(exStyle, style, s_className, caption, nullptr, nullptr, nullptr);
    // Stored before the check, so a failed creation leaves nullptr here and not an old handle.
    s_mainWindow = h;
    if (!h) throw static_cast<const char*>("メインウィンドウを作成できません");
    return h;
}

int SvApp::OnCreate() {
    // Copied from the window, so that message boxes show the same title.
    GetWindowTextA(m_hwnd, s_caption, kCaptionSize);
    ApplyClientSize(false);
    s_mainWindow = m_hwnd;
    return SvChildWindow::OnCreate();
}

// True means the message is dealt with, and WindowProc then returns 0 without default handling.
bool SvApp::OnMessage(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_CLOSE:
        // A termination signal ends the program without asking, like a set quit flag.
        if (!s_quit && !platform::QuitRequested()) {
            // Any answer but OK returns true, which keeps DefWindowProc from destroying the
            // window.
            if (MessageBox("終了しますか？", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return true;
        }
        s_quit = true;
        // The default handling of WM_CLOSE destroys the window, and WM_DESTROY then ends the
        // program.
        return false;
    case WM_ACTIVATEAPP:
        s_active = wParam != 0;
        platform::SetAppActive(s_active);
        return false;
    case WM_SETCURSOR:
        if (m_cursor) {
            SetCursor(m_cursor);
            // Handled here, or DefWindowProc could replace the cursor just set.
            return true;
        }
        return false;
    default: return false;
    }
}

LRESULT SvApp::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null while no object is attached to the window, so such messages get the default handling.
    auto* self = reinterpret_cast<SvChildWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self && self->OnMessage(msg, wParam, lParam)) return 0;
    if (msg == WM_DESTROY) {
        ShowWindow(hwnd, SW_HIDE);
        s_quit = true;
        // Puts WM_QUIT in the queue, which ends the loop in PumpMessages.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool SvApp::PumpMessages() {
    MSG m;
    // Takes messages for any window of this thread and returns once the queue is empty. It does
    // not wait, so the caller can go on with its own work between calls.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT belongs to no window and is not dispatched; messages still queued stay there.
        if (m.message == WM_QUIT) {
            s_quit = true;
            return true;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // A message dispatched above may have set the flag without a WM_QUIT having been read yet.
    return s_quit;
}

void SvApp::CentreWindow() {
    RECT r;
    GetClientSize(&r);
    ClientRectToScreen(&r);
    int x = (GetSystemMetrics(SM_CXSCREEN) - r.right - r.left) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - r.bottom - r.top) / 2 + 8;
    // Only the position changes: size, stacking order and activation stay as they are.
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SvApp::SetCaption(const char* text) {
    // A null text becomes an empty caption, and a long one is cut to kCaptionSize - 1 bytes. The
    // stored copy is also the title MessageBox uses.
    std::strncpy(s_caption, text ? text : "", kCaptionSize - 1);
    s_caption[kCaptionSize - 1] = '\0';
    SetWindowTextA(m_hwnd, s_caption);
}

int SvApp::MessageBox(const char* text, UINT flags) { return MessageBoxA(s_mainWindow, text, s_caption, flags); }

// Destroys the window without sending WM_CLOSE, so the user is not asked; WM_DESTROY sets the quit
// flag.
void SvApp::Close() { DestroyWindow(s_mainWindow); }

// Static members outlive the object, so without this another run in the same process would begin
// with the old quit flag. The class name and program folder can stay, since the constructor writes
// both again.
void SvApp::ResetProgramState() {
    s_active = false;
    s_quit = false;
    s_instance = nullptr;
    s_mainWindow = nullptr;
    s_caption[0] = '\0';
}
