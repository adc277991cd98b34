// The program entry's and the main loop's view of the one CMyApp.
#pragma once

#include "CMyApp.h"
#include "ProgramHost.h"

// Adapts CMyApp to the ProgramHost interface, so that callers can work against the interface
// alone. The application is bound by reference at construction: a host cannot exist without one,
// nor be pointed at another later.
class CMyAppHost : public ProgramHost {
public:
    CMyAppHost(CMyApp& app, HINSTANCE instance) : m_app(app), m_instance(instance) {}

    bool PumpMessages() override;
    bool IsRestartRequested() override;
    void RequestRestart(bool restart) override;
    int GetDrawSkip() override;
    SvDIB* GetBackSurface() override;
    bool Present(bool pauseWhileInactive) override;
    int ErrorBox(const char* text, UINT flags) override;
    void Log(const char* text) override;

    void CreateMainWindow(DWORD exStyle, DWORD style, const char* caption) override;
    HWND GetMainWindow() override;
    void ShowMainWindow(int showCommand) override;
    void WaitMessage() override;
    int MessageBox(const char* text, UINT flags) override;
    void SetSection(const char* section) override;
    int GetInt(const char* key, int def) override;
    void WriteInt(const char* key, int value) override;
    bool InitDDraw() override;
    void ReleaseDDraw() override;
    void SetMusicDirectory(const char* folder) override;
    void ResetFrameTimer() override;
    void DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text) override;
    void DrawBackSurfaceToWindow() override;

private:
    // Not owned. The application must outlive this host, since calls go through the reference with
    // no check.
    CMyApp& m_app;
    // Kept from construction because the interface's CreateMainWindow has no parameter for it,
    // while the application's needs one.
    HINSTANCE m_instance;
};
