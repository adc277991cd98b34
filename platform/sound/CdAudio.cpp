/*
 * Drives a CD-ROM device through Linux ioctls. The system object opens the first device node it
 * can and hands the descriptor to a drive object, which issues the commands and closes it on
 * destruction. An installed replacement takes precedence over the built-in system.
 */
#include "platform/sound/CdAudio.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

class LinuxCdDrive : public ICdDrive {
public:
    explicit LinuxCdDrive(int fd) : m_fd(fd) {}
    ~LinuxCdDrive() override { ::close(m_fd); }

    bool IsAudioPlaying() override {
        cdrom_subchnl sc{};
        sc.cdsc_format = CDROM_MSF;
        // A failed query counts as not playing, and so does paused audio.
        if (::ioctl(m_fd, CDROMSUBCHNL, &sc) != 0) return false;
        return sc.cdsc_audiostatus == CDROM_AUDIO_PLAY;
    }
    bool Stop() override { return ::ioctl(m_fd, CDROMSTOP) == 0; }
    bool Tracks(int& first, int& last) override {
        cdrom_tochdr h{};
        if (::ioctl(m_fd, CDROMREADTOCHDR, &h) != 0) return false;
        first = h.cdth_trk0;
        last = h.cdth_trk1;
        // Tracks 1 to 12 pass; a first track of 0 or a last below the first is refused, though
        // both outputs are already written.
        return first >= 1 && last >= first;
    }
    bool Play(int first, int last) override {
        cdrom_ti ti{};
        ti.cdti_trk0 = static_cast<unsigned char>(first);
        ti.cdti_ind0 = 1;
        ti.cdti_trk1 = static_cast<unsigned char>(last);
        ti.cdti_ind1 = 1;
        return ::ioctl(m_fd, CDROMPLAYTRKIND, &ti) == 0;
    }

private:
    int m_fd;
};

class LinuxCdSystem : public ICdSystem {
public:
    std::unique_ptr<ICdDrive> Open() override {
        for (const char* dev : {"/dev/cdrom", "/dev/sr0"}) {
            // O_NONBLOCK lets the open succeed with no disc in the drive.
            int fd = ::open(dev, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) return std::make_unique<LinuxCdDrive>(fd);
        }
        return nullptr;
    }
};

ICdSystem* g_system = nullptr;

}  // namespace

ICdSystem& CdSystem() {
    static LinuxCdSystem real;
    return g_system ? *g_system : real;
}

void SetCdSystem(ICdSystem* system) { g_system = system; }

}  // namespace platform
