#include "platform/sound/Beep.h"

#include <unistd.h>

namespace platform {
namespace {

// The terminal bell: the one warning sound every desktop and terminal
// offers without an audio device of its own.
class SystemBeep : public IBeepService {
public:
    void Beep(UINT) override {
        const char bell = '\a';
        if (::write(STDERR_FILENO, &bell, 1) < 0) {
            // Nowhere to sound it; the beep is only a hint.
        }
    }
};

IBeepService* g_service = nullptr;

}  // namespace

IBeepService& Beeps() {
    static SystemBeep system;
    return g_service ? *g_service : system;
}

void SetBeepService(IBeepService* service) { g_service = service; }

}  // namespace platform

BOOL MessageBeep(UINT type) {
    platform::Beeps().Beep(type);
    return TRUE;
}
