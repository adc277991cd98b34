#include "platform/sound/Mci.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/CdAudio.h"
#include "platform/files/DataFile.h"
#include "platform/files/Encoding.h"
#include "platform/window/Messages.h"
#include "platform/sound/MidiDevice.h"

namespace platform {
namespace {

enum class Kind { Sequencer, CdAudio };

struct Device {
    Kind kind = Kind::Sequencer;
    DWORD timeFormat = MCI_FORMAT_MILLISECONDS;
    std::shared_ptr<const MidiSong> song;  // sequencer
    std::unique_ptr<ICdDrive> drive;       // CD audio
};

// A play started with MCI_NOTIFY whose notification is still due. The
// generation tells a late end report of an earlier play from the current one.
struct Pending {
    HWND window;
    std::uint64_t generation;
};

struct State {
    std::map<MCIDEVICEID, Device> devices;  // main thread only
    MCIDEVICEID nextId = 1;                 // ids are never reused
    MCIDEVICEID synthOwner = 0;             // the sequencer that last started the synthesizer
    std::mutex notifyMutex;                 // the end report comes from the audio thread
    std::map<MCIDEVICEID, Pending> pending;
    std::uint64_t generation = 0;
};

// Never destroyed: an object that outlives main (a static application, a
// player closed by its destructor at exit) may still close its device after
// every static of this file is gone.
State& S() {
    static State& s = *new State;
    return s;
}

// Takes the due notification of `id` and posts it with `code`. Whoever
// takes it first (the end of the piece, a stop, a close) sends the one
// notification of the play.
void Notify(MCIDEVICEID id, WPARAM code, std::uint64_t generation = 0) {
    State& s = S();
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.notifyMutex);
        auto it = s.pending.find(id);
        if (it == s.pending.end() || (generation && it->second.generation != generation)) return;
        window = it->second.window;
        s.pending.erase(it);
    }
    PostMessage(window, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
}

// Registers the notification of a new play, superseding one still due.
std::uint64_t ExpectNotify(MCIDEVICEID id, HWND window) {
    State& s = S();
    Notify(id, MCI_NOTIFY_SUPERSEDED);
    std::lock_guard<std::mutex> lock(s.notifyMutex);
    std::uint64_t g = ++s.generation;
    if (window) s.pending[id] = Pending{window, g};
    return g;
}

void DropNotify(MCIDEVICEID id) {
    std::lock_guard<std::mutex> lock(S().notifyMutex);
    S().pending.erase(id);
}

bool SynthPlaysFor(MCIDEVICEID id) { return S().synthOwner == id && MidiDevice().IsPlaying(); }

MCIERROR Open(DWORD flags, MCI_OPEN_PARMSA* p) {
    State& s = S();
    if (!p) return MCIERR_MISSING_PARAMETER;
    Kind kind;
    if (flags & MCI_OPEN_TYPE_ID) {
        UINT type = LOWORD(reinterpret_cast<std::uintptr_t>(p->lpstrDeviceType));
        if (type == MCI_DEVTYPE_SEQUENCER) kind = Kind::Sequencer;
        else if (type == MCI_DEVTYPE_CD_AUDIO) kind = Kind::CdAudio;
        else return MCIERR_INVALID_DEVICE_NAME;
    } else if (flags & MCI_OPEN_TYPE) {
        if (!p->lpstrDeviceType) return MCIERR_MISSING_PARAMETER;
        if (::strcasecmp(p->lpstrDeviceType, "sequencer") == 0) kind = Kind::Sequencer;
        else if (::strcasecmp(p->lpstrDeviceType, "cdaudio") == 0) kind = Kind::CdAudio;
        else return MCIERR_INVALID_DEVICE_NAME;
    } else {
        return MCIERR_MISSING_PARAMETER;
    }

    Device d;
    d.kind = kind;
    if (kind == Kind::Sequencer) {
        if (!(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName) return MCIERR_MISSING_PARAMETER;
        std::vector<std::uint8_t> bytes;
        std::string path;
        if (!ReadDataFile(p->lpstrElementName, bytes, &path)) return MCIERR_FILE_NOT_FOUND;
        auto song = std::make_shared<MidiSong>();
        if (!ParseMidiFile(bytes.data(), bytes.size(), *song)) return MCIERR_INVALID_FILE;
        song->source = path;
        d.song = std::move(song);
    } else {
        d.drive = CdSystem().Open();
        if (!d.drive) return MCIERR_HARDWARE;
    }
    MCIDEVICEID id = s.nextId++;
    s.devices.emplace(id, std::move(d));
    p->wDeviceID = id;
    return 0;
}

MCIERROR Set(Device& d, DWORD flags, const MCI_SET_PARMS* p) {
    if (!(flags & MCI_SET_TIME_FORMAT)) return 0;
    if (!p) return MCIERR_MISSING_PARAMETER;
    DWORD f = p->dwTimeFormat;
    bool ok = d.kind == Kind::Sequencer ? f == MCI_FORMAT_MILLISECONDS
                                        : (f == MCI_FORMAT_MILLISECONDS || f == MCI_FORMAT_TMSF || f == MCI_FORMAT_MSF);
    if (!ok) return MCIERR_BAD_TIME_FORMAT;
    d.timeFormat = f;
    return 0;
}

MCIERROR Play(MCIDEVICEID id, Device& d, DWORD flags, const MCI_PLAY_PARMS* p) {
    State& s = S();
    HWND window = (flags & MCI_NOTIFY) && p ? reinterpret_cast<HWND>(p->dwCallback) : nullptr;
    DWORD from = (flags & MCI_FROM) && p ? p->dwFrom : 0;
    DWORD to = (flags & MCI_TO) && p ? p->dwTo : 0;
    if (d.kind == Kind::Sequencer) {
        // One output port: another sequencer that is sounding keeps it.
        if (s.synthOwner && s.synthOwner != id && SynthPlaysFor(s.synthOwner)) return MCIERR_SEQ_PORT_INUSE;
        std::uint64_t lengthMs = d.song->lengthUs / 1000u;
        if (from > lengthMs || (to && to < from)) return MCIERR_OUTOFRANGE;
        std::uint64_t g = ExpectNotify(id, window);
        MCIERROR e = MidiDevice().Start(d.song, from, to, [id, g] { Notify(id, MCI_NOTIFY_SUCCESSFUL, g); });
        if (e) {
            DropNotify(id);
            return e;
        }
        s.synthOwner = id;
        return 0;
    }
    // CD audio: tracks are the lowest byte of a TMSF time. The drive does
    // not report the end of play, so the notification comes at a stop or close.
    int first, last;
    if (!d.drive->Tracks(first, last)) return MCIERR_DEVICE_NOT_READY;
    int a = (flags & MCI_FROM) ? MCI_TMSF_TRACK(from) : first;
    int b = (flags & MCI_TO) ? MCI_TMSF_TRACK(to) : last;
    if (a < first || a > last || b < a || b > last) return MCIERR_OUTOFRANGE;
    ExpectNotify(id, window);
    if (!d.drive->Play(a, b)) {
        DropNotify(id);
        return MCIERR_HARDWARE;
    }
    return 0;
}

void Stop(MCIDEVICEID id, Device& d) {
    if (d.kind == Kind::Sequencer) {
        if (S().synthOwner == id) MidiDevice().Stop();
    } else if (d.drive->IsAudioPlaying()) {
        // Only a drive that plays is told to stop: a stop command spins up
        // or ejects nothing on an idle drive.
        d.drive->Stop();
    }
    Notify(id, MCI_NOTIFY_ABORTED);
}

MCIERROR Status(MCIDEVICEID id, Device& d, DWORD flags, MCI_STATUS_PARMS* p) {
    if (!p || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    int first = 1, last = 1;
    bool disc = d.kind == Kind::CdAudio && d.drive->Tracks(first, last);
    switch (p->dwItem) {
    case MCI_STATUS_MODE:
        if (d.kind == Kind::Sequencer) p->dwReturn = SynthPlaysFor(id) ? MCI_MODE_PLAY : MCI_MODE_STOP;
        else p->dwReturn = d.drive->IsAudioPlaying() ? MCI_MODE_PLAY : MCI_MODE_STOP;
        return 0;
    case MCI_STATUS_POSITION:
        if (!(flags & MCI_STATUS_START)) return MCIERR_UNSUPPORTED_FUNCTION;
        if (d.kind == Kind::Sequencer) {
            p->dwReturn = 0;
            return 0;
        }
        if (!disc) return MCIERR_DEVICE_NOT_READY;
        p->dwReturn = d.timeFormat == MCI_FORMAT_TMSF ? MCI_MAKE_TMSF(first, 0, 0, 0) : 0;
        return 0;
    case MCI_STATUS_LENGTH:
        if (d.kind != Kind::Sequencer) return MCIERR_UNSUPPORTED_FUNCTION;
        p->dwReturn = static_cast<DWORD_PTR>(d.song->lengthUs / 1000u);
        return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        if (d.kind == Kind::CdAudio && !disc) return MCIERR_DEVICE_NOT_READY;
        p->dwReturn = d.kind == Kind::Sequencer ? 1 : static_cast<DWORD_PTR>(last - first + 1);
        return 0;
    case MCI_STATUS_MEDIA_PRESENT: p->dwReturn = d.kind == Kind::Sequencer || disc; return 0;
    case MCI_STATUS_READY: p->dwReturn = TRUE; return 0;
    case MCI_STATUS_TIME_FORMAT: p->dwReturn = d.timeFormat; return 0;
    default: return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

void Close(MCIDEVICEID id) {
    State& s = S();
    auto it = s.devices.find(id);
    if (it == s.devices.end()) return;
    Stop(id, it->second);
    if (s.synthOwner == id) s.synthOwner = 0;
    s.devices.erase(it);
}

struct ErrorText {
    MCIERROR code;
    const char* text;
};

// Our own texts of the codes this layer gives.
const ErrorText kErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "デバイスが開かれていません。"},
    {MCIERR_UNRECOGNIZED_COMMAND, "このデバイスでは使えない命令です。"},
    {MCIERR_HARDWARE, "デバイスが見つからないか、使える状態にありません。"},
    {MCIERR_INVALID_DEVICE_NAME, "この種類のデバイスはありません。"},
    {MCIERR_OUT_OF_MEMORY, "メモリが足りません。"},
    {MCIERR_MISSING_PARAMETER, "命令に必要な値がありません。"},
    {MCIERR_UNSUPPORTED_FUNCTION, "このデバイスでは使えない機能です。"},
    {MCIERR_FILE_NOT_FOUND, "ファイルが見つからないか、開けません。"},
    {MCIERR_DEVICE_NOT_READY, "デバイスの準備ができていません（ディスクがありません）。"},
    {MCIERR_OUTOFRANGE, "位置が曲の範囲の外です。"},
    {MCIERR_BAD_TIME_FORMAT, "このデバイスでは使えない時間形式です。"},
    {MCIERR_INVALID_FILE, "このファイルはMIDIファイルとして演奏できません（壊れているか形式が違います）。"},
    {MCIERR_SEQ_PORT_INUSE,
     "MIDIの出力を使えません（サウンド出力が使用中か、ないか、General MIDIのサウンドフォントがインストールされていません）。"},
};

}  // namespace

void CloseAllMciDevices() {
    std::vector<MCIDEVICEID> ids;
    for (auto& [id, d] : S().devices) ids.push_back(id);
    for (MCIDEVICEID id : ids) Close(id);
}

}  // namespace platform

using namespace platform;

MCIERROR mciSendCommand(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR params) {
    DWORD f = static_cast<DWORD>(flags);
    if (command == MCI_OPEN) return Open(f, reinterpret_cast<MCI_OPEN_PARMSA*>(params));
    auto& devices = S().devices;
    auto it = devices.find(device);
    if (it == devices.end()) return MCIERR_INVALID_DEVICE_ID;
    Device& d = it->second;
    switch (command) {
    case MCI_CLOSE: Close(device); return 0;
    case MCI_STOP: Stop(device, d); return 0;
    case MCI_SET: return Set(d, f, reinterpret_cast<const MCI_SET_PARMS*>(params));
    case MCI_PLAY: return Play(device, d, f, reinterpret_cast<const MCI_PLAY_PARMS*>(params));
    case MCI_STATUS: return Status(device, d, f, reinterpret_cast<MCI_STATUS_PARMS*>(params));
    default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

BOOL mciGetErrorString(MCIERROR error, char* text, UINT length) {
    if (!text || length == 0) return FALSE;
    const char* found = nullptr;
    for (const auto& e : kErrorTexts)
        if (e.code == error) found = e.text;
    char generic[64];
    if (!found) {
        std::snprintf(generic, sizeof generic, "MCIエラー %u", static_cast<unsigned>(error));
        found = generic;
    }
    std::size_t n = std::strlen(found);
    if (n >= length) {
        n = length - 1;
        // Never cut a two-byte character in half.
        std::size_t i = 0;
        while (i < n) {
            std::size_t step = IsLeadByte(static_cast<unsigned char>(found[i])) ? 2 : 1;
            if (i + step > n) break;
            i += step;
        }
        n = i;
    }
    std::memcpy(text, found, n);
    text[n] = '\0';
    return found != generic;
}
