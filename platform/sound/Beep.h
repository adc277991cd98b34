// The standard warning sound. The game sounds it where it cannot do what
// the player asked (no free screenshot name, a screenshot that could not be
// written). Tests count the beeps with a service of their own.
#pragma once

#include "platform/Win32.h"

namespace platform {

class IBeepService {
public:
    virtual ~IBeepService() = default;
    virtual void Beep(UINT type) = 0;
};

IBeepService& Beeps();
// Installs a service (nullptr restores the system's). Not owned.
void SetBeepService(IBeepService* service);

}  // namespace platform

// Sounds the beep through the current service; type -1 (0xFFFFFFFF) is the
// simple beep.
BOOL MessageBeep(UINT type);
