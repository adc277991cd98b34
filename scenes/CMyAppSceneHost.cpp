/*
 * Passes each scene operation straight to the application object and returns its answer unchanged.
 * The one host lives in g_appHost: SetSceneApplication builds or drops it, and
 * ApplicationSceneHost lends out a plain pointer to it. A host keeps only a reference to the
 * application, so it must not be used once that object is gone.
 */
#include "CMyAppSceneHost.h"

#include <memory>

#include "app/CMyApp.h"

int CMyAppSceneHost::DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text,
                              int escapement, int orientation) {
    return m_app.DrawText(target, x, y, size, red, green, blue, text, escapement, orientation);
}

SvJoyStick& CMyAppSceneHost::GetInputDevice() { return m_app.GetKeyStick(); }
void CMyAppSceneHost::ResetFrameTimer() { m_app.GetFrameTimer().Reset(); }
int CMyAppSceneHost::SetFPS(int fps) { return m_app.GetFrameTimer().SetFPS(fps); }

bool CMyAppSceneHost::WaitFrame(std::uint32_t ms, bool pauseWhileInactive, bool resetAfterPause) {
    return m_app.GetFrameTimer().Wait(ms, pauseWhileInactive, resetAfterPause);
}

int CMyAppSceneHost::GetDrawSkip() { return m_app.GetDrawSkip(); }
bool CMyAppSceneHost::PlayMIDI(const char* file, bool loop) { return m_app.GetBGM().PlayMIDI(file, loop); }
void CMyAppSceneHost::Log(const char* text) { m_app.CSystemApp::Log(text); }

namespace {
std::unique_ptr<CMyAppSceneHost> g_appHost;
}

// Each call destroys the previous host, even for the same application, so a pointer taken earlier
// from ApplicationSceneHost dangles afterwards. Pass null before the application object is
// destroyed.
void SetSceneApplication(CMyApp* app) {
    g_appHost.reset(app ? new CMyAppSceneHost(*app) : nullptr);
}

SceneHost* ApplicationSceneHost() { return g_appHost.get(); }
