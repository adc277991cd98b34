#include <cstdio>
#include <optional>
#include <string>

#include "ErrorText.h"
#include "RunProgram.h"
#include "RunScenes.h"
#include "platform/system/FaultMarker.h"
#include "platform/files/Paths.h"
#include "platform/system/TerminationSignals.h"

const char* const kMainWindowCaption = "Ombrel - 影と傘の迷宮";
const char* const kSleepModeQuestion =
    "前回異常終了しています。\n\nより安全にシステムの設定を変更できるスリープモードで起動しますか？\n"
    "(スリープモードではゲームを起動しません)\n\nいいえを押すとそのままゲームを実行します";
const char* const kSystemErrorFormat = "- System Error: %d(0x%x) \n\nシステムを停止しました. 終了します.　　";
const char* const kUnknownExceptionQuestion =
    "C++ Exception (例外)\n\n  修復不可能な障害が発生しました。\n  OKを押すとアプリケーションを終了します。\n\n"
    "  キャンセルすると、例外をスローして標準エラー手続きを実行します.";

namespace {

const char* const kCrashSection = "C++Exception";
const char* const kCrashKey = "Break";

// The settings file as the fault handler writes it, resolved before the
// guarded span starts.
std::string SettingsPath() {
    std::string dir = platform::ProgramDirectory();
    if (dir.empty()) return std::string();
    return platform::PathForCreate(dir + "Setting.ini").value_or(std::string());
}

// Shows a notice and serves only the window menu until the program is
// closed: the settings can be changed without starting the game.
void SleepMode(ProgramHost& app) {
    app.Log("Enter Sleep Mode");
    SvDIB* back = app.GetBackSurface();
    app.DrawText(back, 20, 60, 16, 255, 255, 255, "<Sleep Mode>");
    app.DrawText(back, 20, 80, 16, 255, 255, 255, "ゲームを停止しています");
    app.DrawText(back, 20, 100, 16, 255, 255, 255, "設定を変更した後、いったん終了して再実行して下さい.");
    app.DrawBackSurfaceToWindow();
    // Waits for the next message, timer or event between pumps instead of
    // spinning: nothing else runs in this mode.
    while (!app.PumpMessages()) app.WaitMessage();
}

// Window creation to the end of the restart loop; true when it ended in
// order.
void Run(ProgramHost& app, int showCommand, platform::TerminationWatch& watch) {
    app.CreateMainWindow(0, kMainWindowStyle, kMainWindowCaption);
    watch.SetTarget(app.GetMainWindow());
    app.ShowMainWindow(showCommand);
    app.PumpMessages();

    // The section is the one window creation left current (System).
    if (app.GetInt("CanselSleepMode", 0) == 0) {
        app.SetSection(kCrashSection);
        if (app.GetInt(kCrashKey, 0) != 0 &&
            app.MessageBox(kSleepModeQuestion, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            SleepMode(app);
            return;
        }
    }

    app.SetSection("DirectDraw");
    if (app.GetInt("DDraw", 1) != 0) app.InitDDraw();

    app.SetMusicDirectory((platform::ProgramDirectory() + "material\\").c_str());

    do {
        app.RequestRestart(false);
        RunScenes(app);
        if (app.IsRestartRequested()) {
            app.Log("※AllScene Restart");
            app.ResetFrameTimer();
        }
    } while (app.IsRestartRequested());
}

}  // namespace

int RunProgram(ProgramHost& app, int showCommand) {
    platform::TerminationWatch watch;
    try {
        // A processor fault in this span writes the crash marker, as an
        // unknown exception does below.
        platform::FaultMarkerGuard guard(SettingsPath(), kCrashSection, kCrashKey, "1");
        Run(app, showCommand, watch);
    } catch (const char* text) {
        app.MessageBox(text ? text : "", MB_OK | MB_ICONHAND);
        app.Log(text ? text : "");
        app.ReleaseDDraw();
        return 0;
    } catch (int code) {
        std::snprintf(ErrorText(), kErrorTextSize, kSystemErrorFormat, code, static_cast<unsigned>(code));
        app.MessageBox(ErrorText(), MB_OK | MB_ICONHAND);
        app.ReleaseDDraw();
        return 0;
    } catch (...) {
        app.Log("C++Exception");
        app.SetSection(kCrashSection);
        app.WriteInt(kCrashKey, 1);
        if (app.MessageBox(kUnknownExceptionQuestion, MB_OKCANCEL | MB_ICONHAND) == IDCANCEL) throw;
        app.ReleaseDDraw();
        return 0;
    }
    app.SetSection(kCrashSection);
    app.WriteInt(kCrashKey, 0);
    app.ReleaseDDraw();
    return 0;
}
