#include "SvMCIBGM.h"

#include "platform/system/Clock.h"
#include "platform/window/Messages.h"
#include "platform/sound/MidiDevice.h"

namespace {

// Program-wide state shared with the notify window.
SvMCIPlayer* g_cdPlayer = nullptr;
SvMCIPlayer* g_midiPlayer = nullptr;
unsigned char g_cdNoLoop = 0;    // set: do not restart the CD at its end
unsigned char g_midiNoLoop = 0;  // set: do not restart the MIDI piece at its end
DWORD g_lastRestart = 0;         // tick count of the last restart
int g_quickRestarts = 0;

}  // namespace

SvMCIBGM::SvMCIBGM() = default;

SvMCIBGM::~SvMCIBGM() { Shutdown(); }

LRESULT SvMCIBGM::NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != MM_MCINOTIFY) return DefWindowProc(hwnd, msg, wParam, lParam);
    // The notification code is not looked at: an end, a stop and a failure
    // all count, and the no-loop flags decide.
    DWORD now = GetTickCount();
    if (now - g_lastRestart < kQuickRestartMs) {
        if (++g_quickRestarts > kQuickRestartLimit) {
            // A device that keeps failing is given up.
            g_quickRestarts = 0;
            return 0;
        }
    } else {
        g_quickRestarts = 0;
    }
    g_lastRestart = now;
    MCIDEVICEID id = static_cast<MCIDEVICEID>(lParam);
    if (g_cdPlayer && id == g_cdPlayer->GetDeviceId() && id != 0 && !g_cdNoLoop) g_cdPlayer->Play(0, 0);
    if (g_midiPlayer && id == g_midiPlayer->GetDeviceId() && id != 0 && !g_midiNoLoop) g_midiPlayer->Play(0, 0);
    return 0;
}

void SvMCIBGM::Init(HWND, HINSTANCE instance, bool enableCD) {
    m_instance = instance;
    if (!m_notifyWindow) {
        m_notifyWindow = platform::CreateMessageWindow(&SvMCIBGM::NotifyProc);
        if (!m_notifyWindow) throw "SvMCIBGM:Window Create Err";
    }
    g_cdPlayer = &m_cd;
    g_midiPlayer = &m_midi;
    g_lastRestart = 0;
    g_quickRestarts = 0;
    m_midi.Open(SvMCIPlayer::kMidi, m_notifyWindow);
    // The synthesizer and its soundfont load here, once, so that starting a
    // piece later never waits for them. A failure shows when a piece is played.
    platform::MidiDevice().Prepare();
    if (enableCD) m_cd.Open(SvMCIPlayer::kCdAudio, m_notifyWindow);
}

void SvMCIBGM::SetDirectory(const char* folder) { m_directory = folder ? folder : ""; }

bool SvMCIBGM::PlayMIDI(const char* file, bool loop) {
    if (!file) file = "";
    g_midiNoLoop = loop ? 0 : 1;
    if (m_midi.IsPlaying() && m_fileName == file) return false;
    m_fileName = file;
    std::string path = m_directory + file;
    // Started only when it really plays: a file that cannot be opened or
    // played is reported as not started.
    return !m_midi.OpenPlay(path.c_str(), m_notifyWindow, 0, 0);
}

void SvMCIBGM::StopMIDI() {
    g_midiNoLoop = 1;
    m_midi.Stop();
}

void SvMCIBGM::StopCD() {
    g_cdNoLoop = 1;
    m_cd.Stop();
}

void SvMCIBGM::StopAll() {
    StopCD();
    StopMIDI();
}

bool SvMCIBGM::EnableCD(bool on) {
    if (on) return m_cd.Open(SvMCIPlayer::kCdAudio, m_notifyWindow);
    m_cd.Close();
    return true;
}

bool SvMCIBGM::IsCDOpen() const { return m_cd.IsOpen(); }

bool SvMCIBGM::IsMIDIPlaying() { return m_midi.IsPlaying(); }

const char* SvMCIBGM::GetFileName() const { return m_fileName.c_str(); }

void SvMCIBGM::Shutdown() {
    StopAll();
    m_cd.Close();
    m_midi.Close();
    if (g_cdPlayer == &m_cd) g_cdPlayer = nullptr;
    if (g_midiPlayer == &m_midi) g_midiPlayer = nullptr;
    if (m_notifyWindow) {
        DestroyWindow(m_notifyWindow);
        m_notifyWindow = nullptr;
    }
}
