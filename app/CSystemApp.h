// The system layer of the game's application object: it owns every device
// the scenes use (settings file, font, frame timer, keyboard and joystick,
// screen modes, back surface, music, mouse, message hooks, DirectDraw
// screen), reads Setting.ini when the main window is created, serves the
// window menu and writes each changed setting back at once, presents each
// finished frame and offers the application's message boxes.
#pragma once

#include <cstdint>

#include "CIniFile.h"
#include "engine/SvApp.h"
#include "engine/SvAppTimeEx.h"
#include "engine/SvDDraw.h"
#include "engine/SvDIB.h"
#include "engine/SvFont.h"
#include "engine/SvFrameMouse.h"
#include "engine/SvKeyStick.h"
#include "engine/SvMCIBGM.h"
#include "engine/SvMessageHookList.h"
#include "engine/SvScreenMode.h"
#include "engine/SvTextFont.h"

class CSystemApp : public SvApp {
public:
    static constexpr int kFrameRate = 35;
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 480;
    // DrawSkip read from the file is kept to 0..34, so that the start rate
    // 35 / (DrawSkip + 1) is at least 1 and a pass runs at most 35 frames.
    static constexpr int kMaxDrawSkip = 34;

    CSystemApp();
    ~CSystemApp() override;

    // Virtual operations, continuing SvApp's.
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnCreate() override;
    // The client rectangle with its top moved up by the overlaying bar's
    // rows: the full logical picture size, whatever the window's scale.
    void GetClientSize(RECT* rect) override;
    // Counts the modal depth and resets the frame timer afterwards, so that
    // the time spent in the box is not caught up.
    int MessageBox(const char* text, UINT flags) override;
    virtual bool InitDDraw();
    // DirectSound is not available in this program: always false.
    virtual bool InitDSound();
    virtual void ReleaseDDraw();
    virtual void ReleaseDSound();

    // Once per presented frame: shows the frame when it was drawn, waits for
    // the frame time and returns whether the next frame is drawn.
    bool Present(bool pauseWhileInactive);
    void WaitVSync();
    int GetDrawSkip() const { return m_drawSkip; }
    // The trace log: nowhere in a player's run (platform/system/DebugLog.h).
    void Log(const char* text, int length);
    void Log(const char* text);

    CIniFile& GetIniFile() { return m_ini; }
    SvFont& GetFont() { return m_font; }
    SvTextFont& GetTextRenderer() { return m_text; }
    SvAppTimeEx& GetFrameTimer() { return m_timer; }
    SvKeyStick& GetKeyStick() { return m_keys; }
    SvScreenMode& GetScreenMode() { return m_screen; }
    SvDIB& GetBackSurface() { return m_backSurface; }
    SvMCIBGM& GetBGM() { return m_bgm; }
    SvFrameMouse& GetMouse() { return m_mouse; }
    SvMessageHookList& GetHookList() { return m_hooks; }
    SvDDraw& GetDDraw() { return m_ddraw; }
    int GetModalDepth() const { return m_modalDepth; }
    bool IsDDrawOn() const { return m_ddrawOn != 0; }
    bool IsDSoundOn() const { return m_dsoundOn != 0; }
    bool IsScreenSaverOK() const { return m_bScreenSaverOK != 0; }
    int GetVSync() const { return m_vsync; }
    int GetVSyncMode() const { return m_vsyncMode; }
    int GetVSyncA() const { return m_vsyncA; }

    // The text of the information box of 40032 and of the question of 40018.
    static const char* const kVSyncNeedsDDrawText;
    static const char* const kScreenSaverQuestion;

protected:
    // The window menu's commands; false for an id this layer does not serve.
    bool OnCommand(UINT id);
    // Marks, checks and grays of the window menu from the current state.
    void UpdateMenuMarks(HMENU menu);
    void Paint();
    // Draws the back surface into the main window's client area, shifted up
    // by the rows the auto-hide bar covers.
    void DrawToClient();
    // Writes one key into a section (the current section becomes that one).
    bool WriteSetting(const char* section, const char* key, int value);
    void ChangeDrawSkipTo(int target);

    // Fields, in order.
    CIniFile m_ini;
    SvFont m_font;
    SvTextFont m_text;
    SvAppTimeEx m_timer;
    SvKeyStick m_keys;
    SvScreenMode m_screen;
    SvDIB m_backSurface;
    SvMCIBGM m_bgm;
    SvFrameMouse m_mouse;
    SvMessageHookList m_hooks;
    int m_bScreenSaverOK = 1;
    int m_drawSkip = 0;
    int m_modalDepth = 0;
    SvDDraw m_ddraw;
    int m_ddrawOn = 0;
    int m_dsoundOn = 0;
    int m_vsync = 0;
    int m_vsyncMode = 1;
    int m_vsyncA = 0;

private:
    int m_screenBits = 32;          // the screen's depth at start
    bool m_lastDrawn = true;        // the previous present decided to draw
    bool m_vsyncStarted = false;    // WaitVSync ran before
    std::uint32_t m_vsyncPrevious = 0;
};

// A message box owned by the main window with its caption as the title, for
// stop boxes and script errors: it neither counts the modal depth nor resets
// the frame timer. Returns the button.
int ErrorBox(const char* text, UINT flags);
