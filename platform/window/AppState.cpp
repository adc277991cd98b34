/*
 * Keeps two independent process-wide flags as atomics, so that a signal handler or another thread
 * can set them without a lock.
 */
#include "platform/window/AppState.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<bool> g_active{false};
std::atomic<bool> g_quit{false};
}  // namespace

bool AppActive() { return g_active.load(); }
void SetAppActive(bool active) { g_active.store(active); }
bool QuitRequested() { return g_quit.load(); }
void SetQuitRequested(bool quit) { g_quit.store(quit); }

}  // namespace platform
