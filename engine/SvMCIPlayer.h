// One MCI device: the CD-audio drive (kind 1) or a MIDI file on the
// sequencer (kind 2). Keeps the parameter blocks it reuses, so that a
// restart plays again from the stored loop start, and shows each of its
// two error boxes at most once per run.
#pragma once

#include <string>

#include "platform/sound/Mci.h"

class SvMCIPlayer {
public:
    SvMCIPlayer();
    ~SvMCIPlayer();
    SvMCIPlayer(const SvMCIPlayer&) = delete;
    SvMCIPlayer& operator=(const SvMCIPlayer&) = delete;

    // Sends a command to this player's device; true when it failed (the
    // code is kept as the last error and its text fetched).
    bool Send(UINT command, DWORD flags, void* parameters);
    bool Open(int kind, HWND callback);
    MCIERROR Close();
    // Opens `file` on the sequencer and plays it from 0; true when it failed.
    bool OpenPlay(const char* file, HWND callback, DWORD to, DWORD loopFrom);
    // Plays from the stored from position; true when it failed.
    bool Play(DWORD from, DWORD to);
    void Stop();
    long GetStatus(DWORD item);
    long GetStartPosition();
    bool IsPlaying();

    MCIDEVICEID GetDeviceId() const { return m_deviceId; }
    bool IsOpen() const { return m_open; }
    int GetKind() const { return m_kind; }
    MCIERROR GetLastError() const { return m_lastError; }
    const char* GetErrorText() const { return m_errorText; }

    static constexpr int kCdAudio = 1;
    static constexpr int kMidi = 2;

private:
    void ShowErrorOnce(bool& shown, const char* file);

    MCIDEVICEID m_deviceId = 0;
    int m_kind = 0;
    bool m_open = false;
    bool m_openErrorShown = false;
    bool m_playErrorShown = false;
    MCI_OPEN_PARMSA m_openParms;
    MCI_SET_PARMS m_setParms;
    MCI_PLAY_PARMS m_playParms;
    MCI_STATUS_PARMS m_statusParms;
    MCIERROR m_lastError = 0;
    char m_errorText[1024] = {};  // at most 1023 characters
    std::string m_element;        // the file name the open parameters point at
};
