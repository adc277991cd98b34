#include "platform/system/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/window/AppState.h"
#include "platform/window/Messages.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr char kSignalled = 's';
constexpr char kStop = 'q';

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignalCount];
std::thread g_watcher;
std::mutex g_targetMutex;
HWND g_target = nullptr;
bool g_signalled = false;  // guarded by g_targetMutex
bool g_active = false;

void OnSignal(int) {
    int saved = errno;
    SetQuitRequested(true);  // a lock-free atomic store
    char byte = kSignalled;
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void PostClose() {
    std::lock_guard<std::mutex> lock(g_targetMutex);
    g_signalled = true;
    if (g_target) PostMessage(g_target, WM_CLOSE, 0, 0);
}

void Watch(int readEnd) {
    for (;;) {
        char byte = 0;
        ssize_t r = read(readEnd, &byte, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || byte == kStop) return;
        PostClose();
    }
}

}  // namespace

TerminationWatch::TerminationWatch() {
    if (g_active) return;
    if (pipe2(g_pipe, O_CLOEXEC) != 0) return;
    {
        std::lock_guard<std::mutex> lock(g_targetMutex);
        g_target = nullptr;
        g_signalled = false;
    }
    // The handler never waits: a full pipe drops the byte (one is enough).
    fcntl(g_pipe[1], F_SETFL, fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    // The watcher blocks every signal, so that the handler runs on the
    // program's own threads and never interrupts the pipe's reader.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    g_watcher = std::thread(Watch, g_pipe[0]);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction sa{};
        sa.sa_handler = &OnSignal;
        // A second signal while the first is being served ends the program
        // at once, as it would without this watch.
        sa.sa_flags = SA_RESTART | SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(kSignals[i], &sa, &g_previous[i]);
    }
    g_active = true;
    m_installed = true;
}

TerminationWatch::~TerminationWatch() {
    if (!m_installed) return;
    for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    char byte = kStop;
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    g_watcher.join();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    std::lock_guard<std::mutex> lock(g_targetMutex);
    g_target = nullptr;
    g_active = false;
}

void TerminationWatch::SetTarget(HWND window) {
    std::lock_guard<std::mutex> lock(g_targetMutex);
    g_target = window;
    if (g_target && g_signalled) PostMessage(g_target, WM_CLOSE, 0, 0);
}

}  // namespace platform
