/*
 * Plays one piece at a time through MCI commands and turns the end message into OnNotify. Open
 * obtains the device id the other commands need, with 0 meaning that nothing is open. MCI reports
 * the end of a piece to the player's own message window, whose user data leads back to the object.
 * Play, Stop and Close empty that window's queue, so a message from an earlier piece cannot raise
 * OnNotify later.
 */
#include "components/TMediaPlayer.h"

#include "components/TApplication.h"
#include "platform/sound/Mci.h"
#include "platform/window/Messages.h"

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TComponent(AOwner) {
    FWindow = platform::CreateMessageWindow(&TMediaPlayer::NotifyProc, reinterpret_cast<LONG_PTR>(this));
}

TMediaPlayer::~TMediaPlayer() {
    // Comes before the window is destroyed, because Close still empties its queue.
    Close();
    if (FWindow) {
        SetWindowLongPtr(FWindow, GWLP_USERDATA, 0);
        DestroyWindow(FWindow);
    }
}

bool TMediaPlayer::Open() {
    if (FDeviceId) Close();
    MCI_OPEN_PARMSA open;
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = FileName.c_str();
    // The flags tell MCI which fields are filled in: the device type by name and the file to play.
    FError = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    if (FError) return false;
    FDeviceId = open.wDeviceID;
    MCI_SET_PARMS set;
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    // The result is not kept, so Error still describes the open.
    mciSendCommand(FDeviceId, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    return true;
}

bool TMediaPlayer::Play() {
    if (!FDeviceId) {
        FError = MCIERR_INVALID_DEVICE_ID;
        return false;
    }
    // An end reported before this play belongs to the piece it replaces.
    DropNotifications();
    MCI_PLAY_PARMS play;
    play.dwCallback = reinterpret_cast<DWORD_PTR>(FWindow);
    play.dwFrom = 0;
    // MCI_FROM makes dwFrom count, so a piece stopped midway starts again at 0. The end is
    // reported only with MCI_NOTIFY, so Notify has to be set before Play.
    FError = mciSendCommand(FDeviceId, MCI_PLAY, MCI_FROM | (Notify ? MCI_NOTIFY : 0),
                            reinterpret_cast<DWORD_PTR>(&play));
    return FError == 0;
}

bool TMediaPlayer::Stop() {
    if (!FDeviceId) {
        FError = MCIERR_INVALID_DEVICE_ID;
        return false;
    }
    MCI_GENERIC_PARMS stop;
    FError = mciSendCommand(FDeviceId, MCI_STOP, 0, reinterpret_cast<DWORD_PTR>(&stop));
    // Done after the command, so that a message posted by the stop itself is removed too.
    DropNotifications();
    return FError == 0;
}

bool TMediaPlayer::Close() {
    if (!FDeviceId) {
        // Closing a closed player counts as success, while Play and Stop report an error without a
        // device.
        FError = 0;
        return true;
    }
    MCI_GENERIC_PARMS close;
    FError = mciSendCommand(FDeviceId, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&close));
    // Forgotten even when the close fails, so the player counts as closed and Open can start
    // afresh.
    FDeviceId = 0;
    DropNotifications();
    return FError == 0;
}

bool TMediaPlayer::Rewind() {
    // Every play starts at the beginning; a rewind only checks the device.
    FError = FDeviceId ? 0 : MCIERR_INVALID_DEVICE_ID;
    return FError == 0;
}

TMPModes TMediaPlayer::Mode() {
    if (!FDeviceId) return mpNotReady;
    MCI_STATUS_PARMS status;
    status.dwItem = MCI_STATUS_MODE;
    // A failed query leaves FError alone, so asking for the mode does not hide an earlier error.
    if (mciSendCommand(FDeviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) != 0)
        return mpNotReady;
    switch (status.dwReturn) {
    case MCI_MODE_PLAY: return mpPlaying;
    case MCI_MODE_STOP: return mpStopped;
    default: return mpNotReady;
    }
}

std::string TMediaPlayer::ErrorMessage() const {
    char text[256];
    mciGetErrorString(FError, text, sizeof text);
    return text;
}

void TMediaPlayer::DropNotifications() {
    MSG msg;
    while (PeekMessage(&msg, FWindow, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
    }
}

LRESULT TMediaPlayer::NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != MM_MCINOTIFY) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* self = reinterpret_cast<TMediaPlayer*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // lParam carries the device id. An aborted or superseded play, or a message from a device
    // other than the open one, is swallowed here.
    if (!self || wParam != MCI_NOTIFY_SUCCESSFUL || static_cast<unsigned>(lParam) != self->FDeviceId ||
        !self->FDeviceId || !self->OnNotify)
        return 0;
    TApplication::Guard([self] { self->OnNotify(self); });
    return 0;
}
