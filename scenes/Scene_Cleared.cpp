/*
 * Shows the result of a finished game and logs it once. OnInit copies the values out of the game
 * state, derives the code from them and appends the record; OnDraw and RecordEntry then format
 * those same members, so screen and file agree. Update waits for a fresh press of Esc and asks the
 * application for a restart.
 */
#include "Scene_Cleared.h"

#include <cinttypes>
#include <cstdio>

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "engine/SvFileWriter.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/system/SystemTime.h"
#include "platform/window/KeyState.h"
#include "resources/ClearCode.h"

const char* const Scene_Cleared::kRecordFile = "record.dat";
const char* const Scene_Cleared::kFace = "f_ra001.bmp";
const char* const Scene_Cleared::kFrame = "bod001.bmp";
const char* const Scene_Cleared::kFrameBack = "bod002.bmp";
const char* const Scene_Cleared::kSeparator = "-------------------------";
const char* const Scene_Cleared::kEngineBanner = "Orv Engine: SelvarV0.10";

namespace {

// The top bit tells whether the key is down now; the mask drops the low bit, which can report an
// earlier press.
bool EscapeHeld() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

// A picture centred at (x, y): halves rounded toward zero.
void DrawCentred(SvDIB& picture, SvDIB* target, int x, int y) {
    // With a width of 97 and x = 100 the left edge lies at 100 - 48 = 52.
    picture.DrawTo(target, nullptr, x - picture.GetWidth() / 2, y - picture.GetHeight() / 2);
}

}  // namespace

Scene_Cleared::Scene_Cleared() = default;

Scene_Cleared::~Scene_Cleared() = default;

void Scene_Cleared::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_Cleared OnInit()...");
    // Stays null without a manager, which is why the parameter words are tested before they are
    // written below.
    m_params = GetManager() ? GetManager()->GetParams() : nullptr;
    m_game = app.GetGameState();

    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
    // If Esc is already down on entry this starts false, and Update first has to see the key up.
    m_escapeReleased = !EscapeHeld();

    // A missing picture stays empty and draws nothing.
    m_face.Load(app.MaterialPath(kFace));
    m_frame.Load(app.MaterialPath(kFrame));
    m_frameBack.Load(app.MaterialPath(kFrameBack));
    m_face.EnableColorKey(TRUE);
    m_frame.EnableColorKey(TRUE);
    m_frameBack.EnableColorKey(TRUE);
    m_frameBack.SetOpacity(kBackOpacity);

    // Must come before WriteRecord, which formats the route, time, crystals and code set here.
    MakeClearCode();
    // Without a game there is no result to keep: the screen shows zeros.
    if (m_game) WriteRecord();

    // Written on entry, so no way out of the scene has to remember it. The block must hold at
    // least 14 words.
    if (m_params) {
        m_params[12] = 4;
        m_params[13] = 1;
    }
}

// Clears the values first, so that without a game the code is still made, from three zeros.
void Scene_Cleared::MakeClearCode() {
    m_route = 0;
    m_clearTime = 0;
    m_crystals = 0;
    if (m_game) {
        m_route = m_game->Flag[Scene_GameMain::FLAG_ROUTE];
        // The route is an input to the clear time, so it has to be read first.
        m_clearTime = clearcode::ClearTime(m_game->Flag[Scene_GameMain::FLAG_PLAYTIME], m_route);
        m_crystals = static_cast<std::int64_t>(m_game->CrystalRecord.size());
    }
    const clearcode::Code code = clearcode::MakeClearCode(m_clearTime, m_route, m_crystals);
    // Cuts a longer code to kCodeBytes - 1 = 63 characters and always ends it with a zero.
    std::snprintf(m_code, sizeof m_code, "%s", code.text);
}

// Builds the text only and touches no file. Numbers are not padded: 5 March 2024, 07:04:09 gives
// "Date: 2024/3/5 7:4:9". The password line is at most 16 + 63 characters, well within the
// 128-byte buffer.
std::string Scene_Cleared::RecordEntry(int year, int month, int day, int hour, int minute, int second) const {
    char line[128];
    std::string entry;
    auto add = [&entry](const char* text) {
        entry += text;
        entry += "\r\n";
    };
    add(kSeparator);
    std::snprintf(line, sizeof line, "Date: %d/%d/%d %d:%d:%d", year, month, day, hour, minute, second);
    add(line);
    std::snprintf(line, sizeof line, "Clear Route: %" PRId32, m_route);
    add(line);
    std::snprintf(line, sizeof line, "Clear Time: %" PRId64, m_clearTime);
    add(line);
    std::snprintf(line, sizeof line, "Gain Crystals: %" PRId64, m_crystals);
    add(line);
    std::snprintf(line, sizeof line, "Clear Password: %s", m_code);
    add(line);
    add(kEngineBanner);
    return entry;
}

void Scene_Cleared::WriteRecord() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string entry = RecordEntry(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);

    // The writer opens at the start and cuts the file at its position when
    // it closes. The entry goes on only where the old end was found; any
    // fault leaves the old entries whole.
    SvFileWriter file;
    // Mind the mixed results: Create, SeekEnd and SeekTo report a failure as nonzero, GetSize as
    // false.
    if (file.Create(GetMyApp().MaterialPath(kRecordFile))) return;
    std::uint64_t oldSize = 0;
    if (!file.GetSize(oldSize) || file.SeekEnd()) {
        // The position may still be at the start here, so a plain Close would cut away the old
        // entries.
        file.CloseUncut();
        return;
    }
    // One write: a failure leaves either the whole entry or none of it.
    const DWORD size = static_cast<DWORD>(entry.size());
    if (file.Write(entry.data(), size) != size) {
        // A short write (a full disk): back to the old end, where closing
        // cuts. When even that fails, the file keeps what was written.
        if (file.SeekTo(oldSize)) {
            file.CloseUncut();
            return;
        }
    }
    // Cuts at the current position. With an old size of 1000 and an entry of 200 bytes that is
    // 1200 after a full write, or 1000 after a short write and the seek back, which removes the
    // partial entry.
    file.Close();
}

// Acts on the key's state at each call: held on entry, then up, then down again requests the
// restart at the third step. While Esc stays down, later calls repeat the request.
void Scene_Cleared::Update() {
    if (!EscapeHeld()) {
        m_escapeReleased = true;
        return;
    }
    if (m_escapeReleased) GetMyApp().RequestRestart(true);
}

// Paints from back to front, so the order of the calls matters: the map comes first and the texts
// and pictures go over it. Only stored values are formatted, so drawing again neither rereads the
// game state nor writes another record.
void Scene_Cleared::OnDraw(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    app.DrawMap(target, -640, 0);
    app.DrawText(target, 30, 30, 28, 255, 255, 128, "CONGRATULATION!!", 0, 0);
    target->FillRect(RGB(100, 100, 170), 0, 0, 640, 10);
    target->FillRect(RGB(100, 100, 170), 0, 470, 640, 480);

    char line[128];
    std::snprintf(line, sizeof line, "ClearRoute : %" PRId32, m_route);
    app.DrawText(target, 30, 130, 24, 255, 255, 255, line, 0, 0);
    std::snprintf(line, sizeof line, "Clear Time : %" PRId64, m_clearTime);
    app.DrawText(target, 30, 160, 24, 255, 255, 255, line, 0, 0);
    std::snprintf(line, sizeof line, "Gains Crystal × %" PRId64, m_crystals);
    app.DrawText(target, 30, 190, 24, 255, 255, 255, line, 0, 0);
    std::snprintf(line, sizeof line, "Check Password : %s", m_code);
    app.DrawText(target, 30, 220, 24, 255, 255, 255, line, 0, 0);

    DrawCentred(m_face, target, 100, 382);
    DrawCentred(m_frame, target, 390, 385);
    // Shares its centre with the frame and is drawn after it, so it blends over the frame at the
    // opacity set in OnInit.
    DrawCentred(m_frameBack, target, 390, 385);

    app.DrawText(target, 188, 340, 16, 255, 255, 255, "お疲れ様でしたー。ランキングをＨＰの方で行っていますので", 0, 0);
    app.DrawText(target, 188, 360, 16, 255, 255, 255, "是非ぜひ報告してくださいね。", 0, 0);
    app.DrawText(target, 188, 380, 16, 255, 255, 255, "クリアキーワードは、「ＴＯＶＡＮ」です。", 0, 0);
    app.DrawText(target, 188, 400, 16, 255, 255, 255, "[ESC]キーで、タイトルに戻ります。", 0, 0);
}
