// Key events scripted by key read: every read of the keyboard state (each
// GetAsyncKeyState, each update of the input device) counts, and a key goes
// down or up just before the read the script names, as the system would
// deliver it. A busy loop that polls a key until it is let go never returns
// to the test between its reads, so this is the only way to let it go.
//
// A script that never lets a loop end would hang the test: after kLimit
// reads past the last scripted one the whole key table is emptied, and
// Overran() tells the test. Installed for its lifetime.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/window/KeyState.h"
#include "support/SdlInput.h"

namespace testsupport {

class ScriptedKeys : public platform::IKeyReadFeed {
public:
    static constexpr int kLimit = 20000;

    ScriptedKeys() { platform::SetKeyReadFeed(this); }
    ~ScriptedKeys() override { platform::SetKeyReadFeed(nullptr); }
    ScriptedKeys(const ScriptedKeys&) = delete;
    ScriptedKeys& operator=(const ScriptedKeys&) = delete;

    // The key goes down (or up) just before the n-th read from now (1: the
    // next read).
    void At(int readsFromNow, SDL_Scancode key, bool down) {
        const int read = m_reads + readsFromNow;
        m_events.push_back(Event{read, key, down});
        if (read > m_last) m_last = read;
    }

    void OnKeyRead() override {
        ++m_reads;
        for (const Event& e : m_events)
            if (e.read == m_reads) PushKey(e.key, e.down);
        if (m_reads > m_last + kLimit && !m_overran) {
            m_overran = true;
            platform::ResetKeyState();
        }
    }

    // Reads since the fake was made.
    int Reads() const { return m_reads; }
    bool Overran() const { return m_overran; }

private:
    struct Event {
        int read;
        SDL_Scancode key;
        bool down;
    };
    std::vector<Event> m_events;
    int m_reads = 0;
    int m_last = 0;
    bool m_overran = false;
};

}  // namespace testsupport
