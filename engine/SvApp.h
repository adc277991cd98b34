// The application's main window and the program-wide state: instance, main
// window, caption, program folder, active and quit flags, the window class,
// the message pump and the window procedure.
#pragma once

#include <string>

#include "SvChildWindow.h"

class SvApp : public SvChildWindow {
public:
    static constexpr int kCaptionSize = 512;
    static constexpr int kClassNameSize = 128;

    // Registers the window class; throws "ウィンドウクラスを登録できません".
    SvApp();
    ~SvApp() override;

    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnCreate() override;
    virtual void RegisterWindowClass();
    virtual void Reserved() {}
    // A box owned by the main window, the caption as its title.
    virtual int MessageBox(const char* text, UINT flags);
    virtual void Close();

    // Creates the main window of the registered class; throws
    // "メインウィンドウを作成できません" when none results.
    HWND CreateMainWindow(DWORD exStyle, DWORD style, const char* caption, HINSTANCE instance);
    // Places the client area at the screen's horizontal centre, 8 pixels
    // below the vertical centre while the window stands at (0, 0).
    void CentreWindow();
    void SetCaption(const char* text);
    const char* GetCaption() const { return s_caption; }
    void SetCursorHandle(HCURSOR cursor) { m_cursor = cursor; }
    HCURSOR GetCursorHandle() const { return m_cursor; }

    // Takes every queued message without waiting; returns the quit flag.
    static bool PumpMessages();
    static bool IsQuitting() { return s_quit; }
    static bool IsActive() { return s_active; }
    static HINSTANCE GetInstance() { return s_instance; }
    static HWND GetWindowHandle() { return s_mainWindow; }
    static const char* GetProgramDir() { return s_programDir.c_str(); }
    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The folder part of a command line: after one leading quote, up to
    // ".exe" or the end, cut after the last backslash (empty without one).
    // The folder is kept whole, however long.
    static std::string ProgramDirFromCommandLine(const char* line);
    // Clears the program-wide flags (between runs in one process, as in tests).
    static void ResetProgramState();

protected:
    static void ReadProgramDir();
    static bool RegisterClassNamed(const char* name);

private:
    HCURSOR m_cursor = nullptr;

    static bool s_active;
    static bool s_quit;
    static HINSTANCE s_instance;
    static HWND s_mainWindow;
    static char s_caption[kCaptionSize];
    static std::string s_programDir;
    static char s_className[kClassNameSize];
};
