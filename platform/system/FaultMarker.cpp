#include "platform/system/FaultMarker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/ProfileFile.h"
#include "platform/files/ProfileSplice.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGFPE, SIGBUS, SIGILL};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
// Settings files up to this size get the marker; a larger one is left as it
// is (the buffers are static and cost nothing until a fault touches them).
constexpr std::size_t kFileCapacity = 1024 * 1024;
constexpr std::size_t kTextCapacity = 256;

// Everything the handler touches is prepared before the guard is armed and
// lives in static storage: the handler must not allocate.
struct State {
    char path[4096];
    char temporary[4096 + 8];  // path + ".tmp"
    char section[kTextCapacity];
    char key[kTextCapacity];
    char value[kTextCapacity];
    char current[kFileCapacity];
    char spliced[kFileCapacity + 3 * kTextCapacity + 16];
    char prepared[kFileCapacity + 3 * kTextCapacity + 16];
    std::size_t preparedLength;
    struct sigaction previous[kSignalCount];
    stack_t previousStack;
    bool ownStack;
    volatile sig_atomic_t written;
};
State g_state;
bool g_active = false;

// Room for the handler when the fault is a stack overflow.
alignas(16) char g_altStack[64 * 1024];

int IndexOf(int sig) {
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig) return static_cast<int>(i);
    return -1;
}

bool Copy(char* out, std::size_t capacity, const char* text) {
    std::size_t n = std::strlen(text);
    if (n >= capacity) return false;
    std::memcpy(out, text, n + 1);
    return true;
}

bool WriteAll(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Writes the bytes to the temporary file and renames it over the settings
// file: the file is never cut first, so a fault in the middle of it (or a
// full disk) leaves the old file whole.
void Replace(const char* bytes, std::size_t n, mode_t mode) {
    State& s = g_state;
    int fd = open(s.temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes, n) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(s.temporary, s.path) != 0) unlink(s.temporary);
}

// Async-signal-safe from here on.
void WriteMarker() {
    State& s = g_state;
    int fd = open(s.path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file at the time of the fault: the image prepared from the file
        // as it was when the guard was set.
        if (errno == ENOENT) Replace(s.prepared, s.preparedLength, 0644);
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
        close(fd);  // not ours to change (Windows' read-only attribute)
        return;
    }
    std::size_t have = 0;
    bool complete = false;
    for (;;) {
        ssize_t r = read(fd, s.current + have, kFileCapacity - have);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            complete = r == 0;
            break;
        }
        have += static_cast<std::size_t>(r);
        if (have == kFileCapacity) {
            // Full: complete only when nothing follows.
            char probe;
            ssize_t more;
            do more = read(fd, &probe, 1);
            while (more < 0 && errno == EINTR);
            complete = more == 0;
            break;
        }
    }
    close(fd);
    // A file too large to hold, or one that cannot be read, is kept as it
    // is: only the marker line may change.
    if (!complete) return;
    std::size_t m = SpliceProfileValue(s.current, have, s.section, s.key, s.value, s.spliced, sizeof(s.spliced));
    if (m > 0) Replace(s.spliced, m, st.st_mode & 07777);
}

void OnFault(int sig, siginfo_t* info, void*) {
    int saved = errno;
    if (!g_state.written) {
        g_state.written = 1;
        WriteMarker();
    }
    // Hand over to the action that was in place before; the default one
    // ends the process as an unhandled fault does.
    int i = IndexOf(sig);
    struct sigaction next = g_state.previous[i];
    if (!(next.sa_flags & SA_SIGINFO) && (next.sa_handler == SIG_IGN || next.sa_handler == SIG_DFL)) {
        std::memset(&next, 0, sizeof(next));
        next.sa_handler = SIG_DFL;
    }
    sigaction(sig, &next, nullptr);
    errno = saved;
    // A fault of the processor happens again when the instruction is
    // retried on return, now under that action; a signal sent by kill or
    // raise is sent again (it stays pending until this handler returns).
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

}  // namespace

FaultMarkerGuard::FaultMarkerGuard(const std::string& path, const char* section, const char* key, const char* value) {
    if (g_active || path.empty()) return;
    State& s = g_state;
    if (!Copy(s.path, sizeof(s.path), path.c_str()) || !Copy(s.temporary, sizeof(s.temporary), (path + ".tmp").c_str()) ||
        !Copy(s.section, kTextCapacity, section) ||
        !Copy(s.key, kTextCapacity, key) || !Copy(s.value, kTextCapacity, value))
        return;
    // The image written when the file cannot be read at the time of the fault.
    std::string text;
    ReadWholeFile(path, text);
    ProfileText profile(text);
    profile.Set(section, key, value);
    const std::string& image = profile.Text();
    if (image.size() > sizeof(s.prepared)) {
        // Too large to keep: written only when the file has gone by the time
        // of the fault, a file holding only the marker loses nothing.
        ProfileText only;
        only.Set(section, key, value);
        std::memcpy(s.prepared, only.Text().data(), only.Text().size());
        s.preparedLength = only.Text().size();
    } else {
        std::memcpy(s.prepared, image.data(), image.size());
        s.preparedLength = image.size();
    }
    s.written = 0;

    // An alternate stack unless one is in place already (a sanitizer's).
    s.ownStack = false;
    if (sigaltstack(nullptr, &s.previousStack) == 0 && (s.previousStack.ss_flags & SS_DISABLE)) {
        stack_t st{};
        st.ss_sp = g_altStack;
        st.ss_size = sizeof(g_altStack);
        st.ss_flags = 0;
        s.ownStack = sigaltstack(&st, nullptr) == 0;
    }
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction sa{};
        sa.sa_sigaction = &OnFault;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        sigaction(kSignals[i], &sa, &s.previous[i]);
    }
    g_active = true;
    m_installed = true;
}

FaultMarkerGuard::~FaultMarkerGuard() {
    if (!m_installed) return;
    State& s = g_state;
    for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &s.previous[i], nullptr);
    if (s.ownStack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    g_active = false;
}

}  // namespace platform
