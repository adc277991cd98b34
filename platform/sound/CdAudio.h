// The CD-audio drive behind the CD-audio MCI device, through the kernel's
// CD-ROM interface. With no drive, opening fails. Tests install a fake.
#pragma once

#include <memory>

namespace platform {

class ICdDrive {
public:
    virtual ~ICdDrive() = default;
    // The drive reports audio playing.
    virtual bool IsAudioPlaying() = 0;
    virtual bool Stop() = 0;
    // First and last audio track of the disc; false without a readable disc.
    virtual bool Tracks(int& first, int& last) = 0;
    // Plays tracks first to last (inclusive).
    virtual bool Play(int first, int last) = 0;
};

class ICdSystem {
public:
    virtual ~ICdSystem() = default;
    // Opens the drive; nullptr when there is none.
    virtual std::unique_ptr<ICdDrive> Open() = 0;
};

ICdSystem& CdSystem();
// Installs a CD system (nullptr restores the real one). Not owned.
void SetCdSystem(ICdSystem* system);

}  // namespace platform
