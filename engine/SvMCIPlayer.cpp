/*
 * Drives one MCI device, either CD audio or a sequencer file, through commands that all pass
 * through Send. Open makes a CD device ready at once but for MIDI only prepares the parameters;
 * OpenPlay then opens and starts each file. The play parameters persist between calls, so a later
 * Play can repeat the piece from its stored positions. Return values differ: Open gives true on
 * success, whereas Send, OpenPlay and Play give true on failure.
 */
#include "SvMCIPlayer.h"

#include <string>

#include "platform/window/Dialog.h"

SvMCIPlayer::SvMCIPlayer() = default;

SvMCIPlayer::~SvMCIPlayer() { Close(); }

bool SvMCIPlayer::Send(UINT command, DWORD flags, void* parameters) {
    // Each command replaces m_lastError, even a status query, so a caller that needs an earlier
    // error must save it. The error text changes only on failure.
    m_lastError = mciSendCommand(m_deviceId, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
    if (m_lastError == 0) return false;
    mciGetErrorString(m_lastError, m_errorText, sizeof m_errorText);
    return true;
}

bool SvMCIPlayer::Open(int kind, HWND callback) {
    // An open device keeps its kind and its callback window; the new arguments are ignored.
    if (m_open) return true;
    m_openParms.dwCallback = reinterpret_cast<DWORD_PTR>(callback);
    m_playParms.dwCallback = reinterpret_cast<DWORD_PTR>(callback);
    m_kind = kind;
    if (kind == kCdAudio) {
        m_openParms.lpstrDeviceType = MciTypeId(MCI_DEVTYPE_CD_AUDIO);
        m_openParms.lpstrElementName = nullptr;
        m_deviceId = 0;
        if (Send(MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, &m_openParms)) return false;
        m_deviceId = m_openParms.wDeviceID;
        m_open = true;
        m_setParms.dwTimeFormat = MCI_FORMAT_TMSF;
        Send(MCI_SET, MCI_SET_TIME_FORMAT, &m_setParms);
        return true;
    }
    if (kind == kMidi) {
        // Files are opened one by one by OpenPlay.
        m_openParms.lpstrDeviceType = "sequencer";
        // m_open stays false here: true means prepared, and OpenPlay sends this time format once a
        // file is open.
        m_setParms.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
        return true;
    }
    return false;
}

MCIERROR SvMCIPlayer::Close() {
    if (m_open) {
        MCI_GENERIC_PARMS p;
        Send(MCI_CLOSE, MCI_WAIT, &p);
        m_open = false;
        m_deviceId = 0;
    }
    return m_lastError;
}

void SvMCIPlayer::ShowErrorOnce(bool& shown, const char* file) {
    // The caller's flag limits each kind of error to one box for as long as that flag stays set.
    if (shown) return;
    shown = true;
    // Our own text: the file, then the cause.
    std::string text = "音楽を演奏できません: ";
    text += file ? file : "";
    text += "\n";
    text += m_errorText;
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
}

bool SvMCIPlayer::OpenPlay(const char* file, HWND callback, DWORD to, DWORD loopFrom) {
    if (m_open) Close();
    // The open parameters hold only a pointer to the name, so the text is kept in a member.
    m_element = file ? file : "";
    m_openParms.dwCallback = reinterpret_cast<DWORD_PTR>(callback);
    m_openParms.lpstrElementName = m_element.c_str();
    if (!m_openParms.lpstrDeviceType) m_openParms.lpstrDeviceType = "sequencer";
    m_deviceId = 0;
    if (Send(MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &m_openParms)) {
        ShowErrorOnce(m_openErrorShown, m_element.c_str());
        return true;
    }
    m_deviceId = m_openParms.wDeviceID;
    m_open = true;

    if (Send(MCI_SET, MCI_SET_TIME_FORMAT, &m_setParms) && to == 0 && loopFrom == 0) return true;

    m_playParms.dwCallback = reinterpret_cast<DWORD_PTR>(callback);
    m_playParms.dwFrom = 0;
    m_playParms.dwTo = to;
    // A zero end position leaves out MCI_TO, so the piece plays to its end; without a callback no
    // notification is requested.
    DWORD flags = MCI_FROM | (to ? MCI_TO : 0) | (callback ? MCI_NOTIFY : 0);
    if (!Send(MCI_PLAY, flags, &m_playParms)) {
        m_playParms.dwFrom = loopFrom;  // restarts begin at the loop start
        return false;
    }
    if (m_lastError == MCIERR_SEQ_PORT_INUSE) ShowErrorOnce(m_playErrorShown, m_element.c_str());
    // Saved because Close sends a command of its own and so overwrites m_lastError.
    MCIERROR failed = m_lastError;
    Close();
    m_lastError = failed;  // the play's failure stays the last error, not the close's success
    return true;
}

bool SvMCIPlayer::Play(DWORD from, DWORD to) {
    if (!m_open) return true;
    // Already playing counts as success, and the piece is not restarted.
    if (IsPlaying()) return false;
    if (m_kind == kCdAudio) {
        long start = GetStartPosition();
        // Only the track numbers are compared. If the disc starts at track 1, a from of 0 has
        // track 0 and is replaced by the start position.
        if (start != -1 && MCI_TMSF_TRACK(from) < MCI_TMSF_TRACK(static_cast<DWORD>(start))) from = static_cast<DWORD>(start);
    }
    // Zero means "keep the stored position": after OpenPlay with loopFrom 5000, Play(0, 0) starts
    // at 5000 ms.
    if (from) m_playParms.dwFrom = from;
    if (to) m_playParms.dwTo = to;
    DWORD flags = MCI_FROM | (m_playParms.dwTo ? MCI_TO : 0) | (m_playParms.dwCallback ? MCI_NOTIFY : 0);
    return Send(MCI_PLAY, flags, &m_playParms);
}

void SvMCIPlayer::Stop() {
    if (!m_open) return;
    MCI_GENERIC_PARMS p;
    Send(MCI_STOP, MCI_WAIT, &p);
}

long SvMCIPlayer::GetStatus(DWORD item) {
    if (!m_open) return -1;
    m_statusParms.dwItem = item;
    m_statusParms.dwReturn = 0;
    if (Send(MCI_STATUS, MCI_STATUS_ITEM, &m_statusParms)) return -1;
    return static_cast<long>(m_statusParms.dwReturn);
}

long SvMCIPlayer::GetStartPosition() {
    if (!m_open) return -1;
    // With MCI_STATUS_START the position item yields where the medium begins, not where playback
    // stands.
    m_statusParms.dwItem = MCI_STATUS_POSITION;
    m_statusParms.dwReturn = 0;
    if (Send(MCI_STATUS, MCI_STATUS_ITEM | MCI_STATUS_START, &m_statusParms)) return -1;
    return static_cast<long>(m_statusParms.dwReturn);
}

// A closed device or a failed query gives -1, which never equals the play mode, so both read as
// not playing.
bool SvMCIPlayer::IsPlaying() { return GetStatus(MCI_STATUS_MODE) == static_cast<long>(MCI_MODE_PLAY); }
