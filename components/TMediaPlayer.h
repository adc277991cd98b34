// A media player for the game's MIDI pieces over the MCI layer. Failures
// are kept in Error (an MCI error code, 0 after a command that worked) and
// never thrown. With Notify set, OnNotify is raised when a piece reaches
// its end by itself; a piece ended by Close, Stop or another Play raises
// nothing. Notify stays as set until it is set again.
#pragma once

#include <string>

#include "components/TComponent.h"
#include "platform/Win32.h"

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

class TMediaPlayer : public TComponent {
public:
    explicit TMediaPlayer(TComponent* AOwner = nullptr);
    ~TMediaPlayer() override;

    std::string FileName;  // CP932; kept after Close
    bool Notify = false;
    bool Visible = true;
    TNotifyEvent OnNotify;

    // Each gives whether the command worked.
    bool Open();
    bool Play();
    bool Stop();
    bool Close();
    // The next Play starts at the beginning of the piece.
    bool Rewind();
    TMPModes Mode();
    bool IsOpen() const { return FDeviceId != 0; }

    unsigned Error() const { return FError; }
    std::string ErrorMessage() const;

private:
    void DropNotifications();
    static LRESULT NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    unsigned FDeviceId = 0;
    unsigned FError = 0;
    HWND FWindow = nullptr;
};
