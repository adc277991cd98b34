/*
 * Plays MIDI as bookkeeping alone: Start stores the end handler, and Finish calls it on the
 * caller's own thread. Stop drops the handler, so a stopped piece doesn't report an end.
 * TinyMidiFile builds the bytes of a small song, and PumpMessages empties the message queue
 * between steps.
 */
#include "FakeMidiDevice.h"

#include "platform/window/Messages.h"

namespace testsupport {

FakeMidiDevice::FakeMidiDevice() { platform::SetMidiDevice(this); }
FakeMidiDevice::~FakeMidiDevice() { platform::SetMidiDevice(nullptr); }

MCIERROR FakeMidiDevice::Prepare() { return 0; }

MCIERROR FakeMidiDevice::Start(std::shared_ptr<const platform::MidiSong> song, std::uint32_t fromMs, std::uint32_t toMs,
                               EndHandler onEnd) {
    // A failed start isn't recorded, and an earlier piece keeps its playing state and handler.
    if (m_startError) return m_startError;
    m_starts.push_back({song ? song->source : std::string(), fromMs, toMs});
    m_playing = true;
    m_onEnd = std::move(onEnd);
    return 0;
}

void FakeMidiDevice::Stop() {
    ++m_stops;
    m_playing = false;
    m_onEnd = nullptr;
}

void FakeMidiDevice::Finish() {
    if (!m_playing) return;
    m_playing = false;
    // Moved out before the call, so a handler that starts the next piece doesn't have its new
    // handler wiped afterwards.
    EndHandler h = std::move(m_onEnd);
    m_onEnd = nullptr;
    if (h) h();
}

namespace {

// Splits the value into 7-bit groups, lowest first, then writes them in reverse; all but the last
// byte carry 0x80. 480 becomes 0x83 0x60.
void VarLen(std::string& out, std::uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n) out += buf[--n];
}

void Be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

}  // namespace

std::string TinyMidiFile(int notes, int noteMs) {
    const int division = 480;  // ticks per quarter; 500000 us per quarter
    // A quarter lasts 500 ms, so 250 ms gives 250 * 480 / 500 = 240 ticks.
    std::uint32_t noteTicks = static_cast<std::uint32_t>(noteMs) * division / 500;
    auto bytes = [](std::string& out, std::initializer_list<int> b) {
        for (int c : b) out += static_cast<char>(c);
    };
    std::string track;
    bytes(track, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // tempo 500000 us
    bytes(track, {0x00, 0xC0, 0x00});                          // piano
    for (int i = 0; i < notes; ++i) {
        bytes(track, {0x00, 0x90, 0x3C, 0x64});
        VarLen(track, noteTicks);
        bytes(track, {0x80, 0x3C, 0x00});
    }
    bytes(track, {0x00, 0xFF, 0x2F, 0x00});
    std::string file = "MThd";
    Be32(file, 6);
    bytes(file, {0x00, 0x00, 0x00, 0x01, division >> 8, division & 0xFF});
    file += "MTrk";
    // The chunk length precedes the data, so the track has to be complete by now.
    Be32(file, static_cast<std::uint32_t>(track.size()));
    return file + track;
}

int PumpMessages() {
    MSG m;
    int n = 0;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&m);
        ++n;
    }
    return n;
}

}  // namespace testsupport
