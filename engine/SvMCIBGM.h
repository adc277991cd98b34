// The background music: a MIDI player and a CD-audio player, and a hidden
// window that receives their end-of-play notifications and restarts the
// piece, so that music loops until it is stopped. A piece is played once
// per start; looping is this restart, never a looping mode of the device.
#pragma once

#include <string>

#include "SvMCIPlayer.h"
#include "platform/window/Win32Window.h"

class SvMCIBGM {
public:
    SvMCIBGM();
    virtual ~SvMCIBGM();
    SvMCIBGM(const SvMCIBGM&) = delete;
    SvMCIBGM& operator=(const SvMCIBGM&) = delete;

    // Creates the notify window and prepares both players. Throws the
    // message text "SvMCIBGM:Window Create Err" when the window cannot be made.
    void Init(HWND mainWindow, HINSTANCE instance, bool enableCD);
    void SetDirectory(const char* folder);
    // Starts `file` from the music folder; a piece that already plays goes
    // on (only its loop flag changes). True when a piece was started.
    bool PlayMIDI(const char* file, bool loop);
    void StopMIDI();
    void StopCD();
    void StopAll();
    bool EnableCD(bool on);
    bool IsCDOpen() const;
    bool IsMIDIPlaying();
    const char* GetFileName() const;
    void Shutdown();

    HWND GetNotifyWindow() const { return m_notifyWindow; }
    SvMCIPlayer& MidiPlayer() { return m_midi; }
    SvMCIPlayer& CdPlayer() { return m_cd; }

    // The notify window's procedure.
    static LRESULT NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    static constexpr DWORD kQuickRestartMs = 750;
    static constexpr int kQuickRestartLimit = 3;

private:
    HWND m_notifyWindow = nullptr;
    HINSTANCE m_instance = nullptr;
    SvMCIPlayer m_cd;
    SvMCIPlayer m_midi;
    std::string m_directory;  // the music folder (CP932, ends in a backslash)
    std::string m_fileName;   // exactly as passed to the last PlayMIDI that started a piece
};
