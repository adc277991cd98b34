// The asynchronous key state: a table of our own, keyed by virtual-key code
// and fed by SDL's key and mouse-button events through an event watch (SDL's
// own keyboard state misses injected events and stays empty under the dummy
// driver). Per key: bit 15 while it is held, bit 0 when it was pressed since
// that key was last read by anyone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Win32.h"

using SHORT = std::int16_t;

namespace platform {

// What is really held at a moment, read when the application regains the
// focus. The default reads SDL's keyboard and mouse state; tests put in a
// fake.
class IHeldInput {
public:
    virtual ~IHeldInput() = default;
    // SDL scancodes of the keys held now.
    virtual std::vector<int> HeldScancodes() = 0;
    // SDL mouse-button mask (SDL_BUTTON(1) left ...) of the buttons held now.
    virtual std::uint32_t HeldMouseButtons() = 0;
};
// Installs a source (nullptr: SDL's). Not owned.
void SetHeldInput(IHeldInput* source);

// Key input that arrives while a key is read: the pump asks it first on
// every read, before it takes in pending events. A busy loop that polls a
// key until it is let go reads it over and over without returning to its
// caller, so tests script what each read sees through a fake here.
class IKeyReadFeed {
public:
    virtual ~IKeyReadFeed() = default;
    // Called at the start of every pump; may push key events.
    virtual void OnKeyRead() = 0;
};
// Installs a feed (nullptr: none). Not owned.
void SetKeyReadFeed(IKeyReadFeed* feed);

// Makes sure the event watch is installed. Cheap and safe to call again;
// the window layer calls it as soon as SDL video is up, so that no key
// event is missed, and every read calls it too (SDL drops its watches when
// it shuts down).
void InstallKeyStateWatch();

// Moves pending system events into the table, and their window messages
// into the message queue, without dispatching anything.
void PumpKeyState();

// A key's state as GetAsyncKeyState gives it, without pumping first: for
// readers that pump once and then read several keys of one moment.
SHORT TakeKeyState(int vk);

// A key whose press closed a drawn box or menu: it counts as held from
// before until it is let go, never as a new press for what lies below the
// box (its "pressed" bit is cleared). Nothing happens for a key not held.
void MarkHeldFromBefore(int vk);
// The key is held and was marked so (without pumping first).
bool IsHeldFromBefore(int vk);

// Empties the table (between tests).
void ResetKeyState();

}  // namespace platform

// Pumps as above, then gives the key's state (0x8000 held, 1 pressed since
// the last read of this key) and clears its "pressed" bit. VK_SHIFT,
// VK_CONTROL and VK_MENU are held while either side is held.
SHORT GetAsyncKeyState(int vk);
