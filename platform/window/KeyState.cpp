#include "platform/window/KeyState.h"

#include <SDL.h>

#include <array>
#include <mutex>

#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"

namespace platform {
namespace {

// A physical source is a scancode or, after them, a mouse button.
constexpr int kMouseBase = SDL_NUM_SCANCODES;
constexpr int kSources = SDL_NUM_SCANCODES + 8;

struct Table {
    std::mutex mutex;  // events may be pushed from other threads
    // The virtual key a held source went down as (0: not held).
    std::array<std::uint8_t, kSources> sourceVk{};
    // Sources holding each virtual key: Return and keypad Enter, or left
    // and right Shift, hold one code together.
    std::array<std::uint16_t, 256> heldCount{};
    std::array<bool, 256> pressed{};
    // Keys that closed a box or menu: held from before until let go.
    std::array<bool, 256> heldFromBefore{};
};

Table& T() {
    static Table t;
    return t;
}

class SdlHeldInput : public IHeldInput {
public:
    std::vector<int> HeldScancodes() override {
        std::vector<int> held;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int sc = 0; state && sc < count; ++sc) {
            if (state[sc]) held.push_back(sc);
        }
        return held;
    }
    std::uint32_t HeldMouseButtons() override { return SDL_GetMouseState(nullptr, nullptr); }
};

IHeldInput* g_held = nullptr;
IKeyReadFeed* g_feed = nullptr;

IHeldInput& Held() {
    static SdlHeldInput sdl;
    return g_held ? *g_held : sdl;
}

int MouseButtonVk(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    case SDL_BUTTON_X1: return 0x05;  // VK_XBUTTON1
    case SDL_BUTTON_X2: return 0x06;  // VK_XBUTTON2
    default: return 0;
    }
}

void AddHold(Table& t, int vk, int delta) {
    if (vk <= 0 || vk > 255) return;
    if (delta > 0) {
        ++t.heldCount[vk];
        t.pressed[vk] = true;
    } else if (t.heldCount[vk] > 0) {
        if (--t.heldCount[vk] == 0) t.heldFromBefore[vk] = false;
    }
}

// Caller holds the lock.
void SourceDown(Table& t, int source, int vk) {
    if (source < 0 || source >= kSources || vk <= 0 || vk > 255) return;
    if (t.sourceVk[source]) return;  // auto-repeat, or a repeated report
    t.sourceVk[source] = static_cast<std::uint8_t>(vk);
    AddHold(t, vk, +1);
    int generic = GenericVirtualKey(vk);
    if (generic != vk) AddHold(t, generic, +1);
}

void SourceUp(Table& t, int source) {
    if (source < 0 || source >= kSources) return;
    int vk = t.sourceVk[source];
    if (!vk) return;
    t.sourceVk[source] = 0;
    AddHold(t, vk, -1);
    int generic = GenericVirtualKey(vk);
    if (generic != vk) AddHold(t, generic, -1);
}

void ClearLocked(Table& t) {
    t.sourceVk.fill(0);
    t.heldCount.fill(0);
    t.pressed.fill(false);
    t.heldFromBefore.fill(false);
}

int KeyVk(const SDL_KeyboardEvent& k) { return VirtualKeyFromSdl(k.keysym.scancode, k.keysym.sym); }

// Focus back: what is really held counts as newly pressed.
void RefillLocked(Table& t) {
    ClearLocked(t);
    for (int sc : Held().HeldScancodes()) {
        if (sc <= 0 || sc >= SDL_NUM_SCANCODES) continue;
        SDL_Scancode code = static_cast<SDL_Scancode>(sc);
        SourceDown(t, sc, VirtualKeyFromSdl(sc, SDL_GetKeyFromScancode(code)));
    }
    std::uint32_t buttons = Held().HeldMouseButtons();
    for (int b = 1; b <= 5; ++b) {
        if (buttons & SDL_BUTTON(b)) SourceDown(t, kMouseBase + b, MouseButtonVk(b));
    }
}

int SDLCALL Watch(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int sc = e->key.keysym.scancode;
        Table& t = T();
        std::lock_guard<std::mutex> lock(t.mutex);
        if (e->type == SDL_KEYDOWN) {
            SourceDown(t, sc, KeyVk(e->key));
        } else {
            SourceUp(t, sc);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int b = e->button.button;
        if (b < 1 || b > 5) break;
        Table& t = T();
        std::lock_guard<std::mutex> lock(t.mutex);
        if (e->type == SDL_MOUSEBUTTONDOWN) {
            SourceDown(t, kMouseBase + b, MouseButtonVk(b));
        } else {
            SourceUp(t, kMouseBase + b);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys let go elsewhere would never report their release here.
            Table& t = T();
            std::lock_guard<std::mutex> lock(t.mutex);
            ClearLocked(t);
        } else if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            Table& t = T();
            std::lock_guard<std::mutex> lock(t.mutex);
            RefillLocked(t);
        }
        break;
    default: break;
    }
    return 0;
}

}  // namespace

void SetHeldInput(IHeldInput* source) { g_held = source; }

void SetKeyReadFeed(IKeyReadFeed* feed) { g_feed = feed; }

void InstallKeyStateWatch() {
    // SDL keeps no record we could ask and forgets its watches when it quits,
    // so take ours out (a no-op when absent) and put it back: exactly one.
    SDL_DelEventWatch(Watch, nullptr);
    SDL_AddEventWatch(Watch, nullptr);
}

void PumpKeyState() {
    InstallKeyStateWatch();
    if (g_feed) g_feed->OnKeyRead();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
    // The window layer's source turns the pumped events into queued window
    // messages; nothing is dispatched here, so a busy key loop never runs
    // hooks, timers or commands inside itself.
    if (IEventSource* source = GetEventSource()) source->Poll();
}

void ResetKeyState() {
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    ClearLocked(t);
}

void MarkHeldFromBefore(int vk) {
    if (vk <= 0 || vk > 255) return;
    PumpKeyState();
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    const int generic = GenericVirtualKey(vk);
    for (int k : {vk, generic}) {
        if (k <= 0 || k > 255 || !t.heldCount[k]) continue;
        t.heldFromBefore[k] = true;
        t.pressed[k] = false;
    }
}

bool IsHeldFromBefore(int vk) {
    if (vk <= 0 || vk > 255) return false;
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.heldFromBefore[vk] && t.heldCount[vk];
}

SHORT TakeKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    unsigned state = (t.heldCount[vk] ? 0x8000u : 0u) | (t.pressed[vk] ? 1u : 0u);
    t.pressed[vk] = false;
    return static_cast<SHORT>(state);
}

}  // namespace platform

SHORT GetAsyncKeyState(int vk) {
    platform::PumpKeyState();
    return platform::TakeKeyState(vk);
}
