/*
 * Turns the calls of the host interface into calls on the one application object, on parts of it
 * such as its ini file or frame timer, or on global functions. It keeps nothing beyond a reference
 * and the instance handle, so results come straight from the callee.
 */
#include "CMyAppHost.h"

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

bool CMyAppHost::PumpMessages() { return SvApp::PumpMessages(); }
bool CMyAppHost::IsRestartRequested() { return m_app.IsRestartRequested(); }
void CMyAppHost::RequestRestart(bool restart) { m_app.RequestRestart(restart); }
int CMyAppHost::GetDrawSkip() { return m_app.GetDrawSkip(); }
SvDIB* CMyAppHost::GetBackSurface() { return &m_app.GetBackSurface(); }
bool CMyAppHost::Present(bool pauseWhileInactive) { return m_app.Present(pauseWhileInactive); }
// The leading :: reaches the global function; without it the name would find this member.
int CMyAppHost::ErrorBox(const char* text, UINT flags) { return ::ErrorBox(text, flags); }
void CMyAppHost::Log(const char* text) { m_app.Log(text); }

void CMyAppHost::CreateMainWindow(DWORD exStyle, DWORD style, const char* caption) {
    m_app.CreateMainWindow(exStyle, style, caption, m_instance);
}

HWND CMyAppHost::GetMainWindow() { return m_app.GetHandle(); }

void CMyAppHost::ShowMainWindow(int showCommand) {
    ShowWindow(m_app.GetHandle(), showCommand);
    // Paints an invalid area at once instead of leaving it until the message queue is next empty.
    UpdateWindow(m_app.GetHandle());
}

// Blocks the thread until a new message reaches its queue. The :: picks the platform call; the
// bare name would make this member call itself without end.
void CMyAppHost::WaitMessage() { ::WaitMessage(); }
int CMyAppHost::MessageBox(const char* text, UINT flags) { return m_app.MessageBox(text, flags); }
void CMyAppHost::SetSection(const char* section) { m_app.GetIniFile().SetSection(section); }
int CMyAppHost::GetInt(const char* key, int def) { return m_app.GetIniFile().GetInt(key, def); }
void CMyAppHost::WriteInt(const char* key, int value) { m_app.GetIniFile().WriteInt(key, value); }
bool CMyAppHost::InitDDraw() { return m_app.InitDDraw(); }
void CMyAppHost::ReleaseDDraw() { m_app.ReleaseDDraw(); }
void CMyAppHost::SetMusicDirectory(const char* folder) { m_app.GetBGM().SetDirectory(folder); }
void CMyAppHost::ResetFrameTimer() { m_app.GetFrameTimer().Reset(); }

void CMyAppHost::DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text) {
    m_app.DrawText(target, x, y, size, red, green, blue, text, 0, 0);
}

void CMyAppHost::DrawBackSurfaceToWindow() { m_app.GetBackSurface().DrawToWindow(0, 0); }
