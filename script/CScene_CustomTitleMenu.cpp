/*
 * Shows a title screen that a text file describes and reports which item was chosen. OnInit loads
 * the text, starts the selection list as a child scene and paints the base surface; each drawn
 * frame copies that base to the work surface, lets areas of the text draw over it and copies the
 * result to the target. RunArea looks an area up, and InterpretArea hands it line by line to
 * RunStatement. Statements read the frame count, the current item and the list, so these are set
 * before an area runs.
 */
#include "CScene_CustomTitleMenu.h"

#include <cstdio>
#include <string>

#include "CTitleMenuReader.h"
#include "TitleMenuState.h"
#include "app/CMyApp.h"
#include "app/CSceneSelectMap.h"
#include "app/GamePaths.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"

const char* const CScene_CustomTitleMenu::kFileName = "title.dat";
const char* const CScene_CustomTitleMenu::kLoadFailed = "Load CustomFileData failed";
const char* const CScene_CustomTitleMenu::kLineTooLong = "Line too long";
const char* const CScene_CustomTitleMenu::kSelectingLine = "項目ID[%d]を選択中です。";
const char* const CScene_CustomTitleMenu::kLetWithoutValue =
    "let に右辺値がありません。または左辺を解決できませんでした";
const char* const CScene_CustomTitleMenu::kPictureMissing = "画像が見つかりません";
const char* const CScene_CustomTitleMenu::kBadStatement = "コマンドまたはパラメータが違います";

CScene_CustomTitleMenu::CScene_CustomTitleMenu() = default;

CScene_CustomTitleMenu::~CScene_CustomTitleMenu() {
    // The calculator reads "cnt" and "ID" from the running menu: never from
    // one that is gone.
    if (GetRunningTitleMenu() == this) SetRunningTitleMenu(nullptr);
    m_pictures.clear();
}

void CScene_CustomTitleMenu::OnInit() {
    CMyApp& app = GetMyApp();
    // Keys held from the scene before count as already pressed.
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();

    m_frameCount = 0;
    m_result = 0;
    SetRunningTitleMenu(this);
    // Var keeps the value of a variable that already exists, so values left by an earlier menu
    // would win over this menu's starting values.
    GetTitleMenuVariables().clear();

    m_base.Create(kWidth, kHeight, 24);
    m_base.GetDC(true);
    m_work.Create(kWidth, kHeight, 24);
    m_work.GetDC(true);

    // A file that opens but cannot be read counts as missing too: the menu
    // would otherwise run on no text at all.
    if (!m_file.Open(ExePath(kFileName), OPEN_EXISTING) || m_file.ReadAll() != 0) throw kLoadFailed;
    m_reader.SetText(m_file.Lock(), static_cast<int>(m_file.GetSize()));

    // The list has to exist before "OnInit" runs: IdMap drops its item when m_list is null.
    PushSelector();
    m_base.FillRect(kBaseGrey, 0, 0, kWidth, kHeight);
    RunArea(&m_base, "OnInit");
}

void CScene_CustomTitleMenu::Check() { ++m_frameCount; }

void CScene_CustomTitleMenu::OnDraw(SvDIB* target) {
    m_base.DrawTo(&m_work, nullptr, 0, 0);
    RunArea(&m_work, "OnDraw");

    const int current = m_list ? m_list->GetCurrentId() : -1;
    // Going from item 2 to 5 runs "OnChangeEx" with ID 2, then "On_5" with ID 5. Going to -1 runs
    // no "OnChangeEx" but is still remembered, so coming back to 5 counts as a change.
    if (current != m_itemId) {
        // "OnChangeEx" still sees the item before the change as "ID".
        if (current >= 0) RunArea(&m_work, "OnChangeEx");
        m_itemId = current;
    }
    RunArea(&m_work, ("On_" + std::to_string(current)).c_str());

    if (!target) return;
    m_work.DrawTo(target, nullptr, 0, 0);
    char line[64];
    std::snprintf(line, sizeof line, kSelectingLine, current);
    GetMyApp().DrawText(target, 40, 460, 16, 200, 255, 255, line, 0, 0);
}

void CScene_CustomTitleMenu::OnResume(int endedId) {
    if (endedId == SCENE_SELECTMAP) {
        // The list that returned is deleted.
        m_list = nullptr;
        SvSceneManager* manager = GetManager();
        if (manager) m_result = static_cast<std::int32_t>(manager->GetParams()[0]);
        ReturnScene();
        return;
    }
    PushSelector();
}

void CScene_CustomTitleMenu::PushSelector() {
    // Cleared first, so that either early return leaves null, which OnDraw and IdMap check for.
    m_list = nullptr;
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    m_list = dynamic_cast<CSceneSelectMap*>(manager->CreateChildScene(SCENE_SELECTMAP));
    if (!m_list) return;
    m_list->SetExitDelay(kExitDelay);
    m_list->SetStartId(m_result);
}

void CScene_CustomTitleMenu::RunArea(SvDIB* target, const char* name) {
    const char* body = nullptr;
    int length = 0;
    // An area that the text does not have is passed over without an error.
    if (m_reader.FindSection(name, body, length) == 0) InterpretArea(target, body, length);
}

void CScene_CustomTitleMenu::InterpretArea(SvDIB* target, const char* text, int length) {
    if (!text || length < 1) return;
    SvTextReader lines(text, length);
    // One statement reader for the whole run of the area.
    CTitleMenuReader statement;
    int count = 0;
    while (!lines.IsEnd()) {
        ++count;
        int before = 0;
        lines.IndexOf('\r', before);
        // Thrown outside the try below, so it ends the whole area instead of one line: 8190 bytes
        // still run, 8191 throw.
        if (before > kMaxLine) throw kLineTooLong;
        const std::string line(lines.GetCursor(), static_cast<size_t>(before));
        lines.Skip(before);
        lines.NextLine();

        // The cut ignores quotes: CAPTION "a//b" runs as CAPTION "a. The uncut line is kept for
        // the error box.
        const std::string code = line.substr(0, line.find("//"));
        statement.SetText(code.data(), static_cast<int>(code.size()));
        statement.SkipBlanks();
        if (statement.IsEnd()) continue;
        std::string keyword;
        statement.SvTextReaderBase::ReadWord(keyword);
        try {
            RunStatement(target, statement, keyword);
        } catch (const _E& error) {
            // A faulty statement costs only its own line; the loop goes on with the next one, even
            // after Cancel has asked the program to close.
            ShowError(error.message, count, keyword, line);
        }
    }
}

void CScene_CustomTitleMenu::ShowError(const std::string& message, int line, const std::string& keyword,
                                       const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    std::string box = message;
    box += "\n\n  Area:[";
    box += m_reader.GetAreaName();
    box += "]\n  Line:";
    box += std::to_string(line);
    box += "\n  【";
    box += keyword;
    box += "】\n\n";
    box += first == std::string::npos ? std::string() : text.substr(first);
    if (ErrorBox(box.c_str(), MB_OKCANCEL | MB_ICONHAND) == IDCANCEL) GetMyApp().Close();
}

SvDIB* CScene_CustomTitleMenu::FindCachedPicture(const std::string& path) const {
    auto found = m_pictures.find(path);
    return found == m_pictures.end() ? nullptr : found->second.get();
}
