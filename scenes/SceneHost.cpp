/*
 * Chooses the host anew on each call, so installing or removing one takes effect at the next
 * GetSceneHost. An installed host stays the caller's property and must outlive its installation.
 */
#include "SceneHost.h"

#include "CMyAppSceneHost.h"

namespace {
SceneHost* g_installed = nullptr;
}  // namespace

SceneHost::~SceneHost() = default;

SceneHost& GetSceneHost() {
    if (g_installed) return *g_installed;
    if (SceneHost* app = ApplicationSceneHost()) return *app;
    // Thrown as a const char*, so a handler for std::exception does not catch it.
    throw static_cast<const char*>("SceneHost: no application");
}

void SetSceneHost(SceneHost* host) { g_installed = host; }

SceneHost* InstalledSceneHost() { return g_installed; }
