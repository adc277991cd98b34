// The game's application object: the system layer (settings, devices,
// window menu, presentation) and the game's own part (material folder,
// constants, realms, chip map, pictures, drawing for the scenes, cursor
// auto-hide, screenshots, screen keys, reset and version commands). One
// lives on the program entry's stack for the whole run.
#pragma once

#include "CMyAppCore.h"
#include "CSystemApp.h"

class CMyApp : public CSystemApp, public CMyAppCore {
public:
    CMyApp();
    // The game's part goes first (hook removed, detached from the window,
    // cursor timer stopped), then the members, then the system part.
    ~CMyApp() override;

    // The system part's creation, then the game's.
    int OnCreate() override;
    bool InitDSound() override;
    void ReleaseDSound() override;

    void AddMessageHook(SvMessageHook* hook) { GetHookList().Add(hook); }
    void RemoveMessageHook(SvMessageHook* hook) { GetHookList().Remove(hook); }

protected:
    void AddHook(SvMessageHook* hook) override { AddMessageHook(hook); }
    void RemoveHook(SvMessageHook* hook) override { RemoveMessageHook(hook); }
    void DetachFromWindow() override;
    void SetWindowCursor(HCURSOR cursor) override { SetCursorHandle(cursor); }
    HWND GetMainWindowHandle() override { return GetHandle(); }
    int GetModalLoops() override { return m_modalDepth; }
    void ChangeModalLoops(int delta) override { m_modalDepth += delta; }
    bool IsMenuOverPicture() override { return m_screen.IsMenuOverlay(); }
    bool EnterFullScreen() override;
    bool LeaveFullScreen() override { return m_screen.RestoreWindow(); }
    int AskBox(const char* text, UINT flags) override { return CSystemApp::MessageBox(text, flags); }
    void ResetFrameTimer() override { m_timer.Reset(); }
    SvDIB* GetDrawingSurface() override { return &m_backSurface; }
    SvFont& GetApplicationFont() override { return m_font; }
    int RendererTextOut(SvDIB* target, int x, int y, const char* text, int length, COLORREF colour) override;
    void WriteLog(const char* text) override { CSystemApp::Log(text); }
};
