// Records every sound-effect call (sndPlaySound) by file name and flags in
// place of the real player, and answers each with a result a test can set.
// Installed for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "platform/sound/Sound.h"

namespace testsupport {

class SoundRecorder : public platform::ISoundPlayer {
public:
    struct Call {
        std::string name;  // CP932 as the game passed it; "" for a stop (null)
        bool stop;         // the call passed no name
        UINT flags;
        bool operator==(const Call&) const = default;
    };

    SoundRecorder() { platform::SetSoundPlayer(this); }
    ~SoundRecorder() override { platform::SetSoundPlayer(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    BOOL Play(const char* name, UINT flags) override {
        m_calls.push_back(Call{name ? name : "", name == nullptr, flags});
        return result;
    }

    const std::vector<Call>& Calls() const { return m_calls; }
    // The names of the sounds started, in order (stops left out).
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : m_calls)
            if (!c.stop) out.push_back(c.name);
        return out;
    }
    void Clear() { m_calls.clear(); }

    // What every call returns.
    BOOL result = TRUE;

private:
    std::vector<Call> m_calls;
};

}  // namespace testsupport
