/*
 * Turns a stage's data text into rows of the game state's tables, one line at a time. OnInit loads
 * the file and points m_reader at its bytes; Update then pulls lines and hands each to RunLine,
 * which reads a keyword and passes the rest of the line to the matching method. Those methods take
 * their operands from left to right through the same line reader, so the order of the reads is the
 * file format. A line that starts an event makes Update return, and m_reader keeps its place for
 * the next call.
 */
#include "Scene_StageScript.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ReadToken.h"
#include "Scene_GameMain.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"

namespace {

constexpr int kWordStage = 0;
constexpr int kWordName = 0;
constexpr int kWordGame = 1;
constexpr int kWordDepth = 4;

// The text a missing file leaves: nothing to read.
const char kNoText[] = "";

// The value starts as the default, so a read that leaves it untouched still yields def.
int Number(SvTextReaderBase& line, int def) {
    int value = def;
    line.ReadValueComma(value, def);
    return value;
}

std::string Text(SvTextReaderBase& line) {
    std::string text;
    ReadToken(line, text);
    return text;
}

// Chip index c as the pixel centre of its chip; a huge index from the file
// wraps around.
std::int32_t Centre(int c) { return gameplay::MulAdd32(c, 32, 16); }

// Copies as much of `text` as the field holds, terminated.
template <std::size_t N>
void CopyCut(char (&field)[N], const std::string& text) {
    // One byte is kept for the terminator: a field of 16 takes at most 15 bytes of text.
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace

void Scene_StageScript::OnInit() {
    CMyApp& app = GetMyApp();
    // The reader gets the empty text before anything can fail, so a missing manager, file or
    // buffer leaves Update nothing to read.
    m_reader.SetText(kNoText, 0);
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    m_params = manager->GetParams();
    // Update tests this pointer for null before it runs a line, which is why the statement methods
    // use m_game unchecked.
    m_game = Scene_GameMain::FromParam(m_params[kWordGame]);

    char name[32];
    std::snprintf(name, sizeof name, "STAD%d.dat", static_cast<int>(m_params[kWordStage]));
    const std::string path = app.MaterialPath(name);
    app.Log(("StageData Load " + path).c_str());
    // ReadAll reports success as 0, while Open reports it as true. A file that opens but cannot be
    // read gets the same warning as a missing one; a null from Lock logs nothing and keeps the
    // empty text.
    if (m_file.Open(path.c_str(), OPEN_EXISTING) && m_file.ReadAll() == 0) {
        const char* bytes = m_file.Lock();
        if (bytes) m_reader.SetText(bytes, static_cast<int>(m_file.GetSize()));
    } else {
        app.Log("※WARNING※ StageData unfind");
    }
    app.Log(".ステージスクリプトを実行します");
}

void Scene_StageScript::Update() {
    std::string text;
    for (;;) {
        // Without a game state there is nothing to fill.
        if (m_reader.IsEnd() || !m_game) {
            ReturnScene();
            return;
        }
        m_reader.ReadLine(text, kLineBytes);
        // A second reader over just this line keeps a statement with too few operands from reading
        // on into the next line.
        SvTextReader line(text.data(), static_cast<int>(text.size()));
        if (RunLine(line)) return;
    }
}

// The parameter words of this scene are reused for the call: word 0 held the stage number and now
// carries the address of m_eventName. The name is copied into the member because that address must
// outlive the caller's temporary string.
void Scene_StageScript::RunEvent(const std::string& name) {
    SvSceneManager* manager = GetManager();
    // Here the event is dropped, yet RunLine still reports true, so Update pauses once and then
    // goes on with the next line.
    if (!manager || !m_params) return;
    m_eventName = name;
    m_params[kWordName] = reinterpret_cast<SvSceneManager::Param>(&m_eventName);
    m_params[kWordGame] = m_game->ToParam();
    m_params[kWordDepth] = 0;
    manager->CallSceneKeepNow(SCENE_SCRIPTCALL);
}

bool Scene_StageScript::RunLine(SvTextReader& line) {
    if (line.SkipBlanks()) return false;
    const char* at = line.GetCursor();
    // The length is tested first, so a line with a single character left is not read past its end.
    if (line.Remaining() >= 2 && at[0] == '/' && at[1] == '/') return false;

    const std::string keyword = Text(line);
    Scene_GameMain& g = *m_game;
    if (keyword == "ENEMY") {
        Enemy(line);
    } else if (keyword == "CHARA") {
        Chara(line);
    } else if (keyword == "HIDDEN") {
        g.HiddenChip = Number(line, 0);
    } else if (keyword == "GRASSES") {
        // Any word other than NO leaves NoGrasses as it was.
        if (Text(line) == "NO") g.NoGrasses = 1;
    } else if (keyword == "ICEBURN") {
        g.IceChip = Number(line, 0);
    } else if (keyword == "DESTROY") {
        g.DestroyChip = Number(line, 0);
        g.DestroyedChip = Number(line, 0);
    } else if (keyword == "NOBGM") {
        // The operand is read but not used: the same music plays whatever the line names.
        Text(line);
        GetMyApp().GetBGM().PlayMIDI("end3.mid", true);
    } else if (keyword == "WIND") {
        g.Wind = Number(line, 0);
    } else if (keyword == "ITEM") {
        Item(line);
    } else if (keyword == "CRYSTAL") {
        Crystal(line);
    } else if (keyword == "LINE") {
        Line(line);
    } else if (keyword == "CLEARSTRING") {
        const std::string marker = Text(line);
        // The marker must match the device line exactly; the event name after it is read only
        // then.
        if (marker != GetMyApp().GetDeviceLine(1)) return false;
        RunEvent(Text(line));
        return true;
    } else if (keyword == "EVENT") {
        // EventCondition has to run first, because it moves the line past its own operands and
        // leaves the event name as the next word.
        if (!EventCondition(line)) return false;
        RunEvent(Text(line));
        return true;
    }
    // Any other keyword (the other program's BGM among them) is skipped.
    return false;
}

void Scene_StageScript::Enemy(SvTextReader& line) {
    Scene_GameMain& g = *m_game;
    Scene_GameMain::EnemyRow row;
    row.Type = Number(line, 0);
    // Chip 3 becomes 3 * 32 + 16 = 112, the middle of the pixels 96 to 127.
    row.X = Centre(Number(line, 0));
    row.Y = Centre(Number(line, 0));
    row.EnemyActScript = Text(line);
    row.Active = Number(line, 1);
    row.Speed = Number(line, 4);
    // Type 11 is the platform that waits until the player steps on it.
    if (row.Type == 11) {
        row.Type = 10;
        row.AccelY = 1;
    }
    // Rows beyond the table are dropped.
    if (g.EnemyCount < 0 || g.EnemyCount >= Scene_GameMain::kMaxEnemies) return;
    g.EnemyTable[g.EnemyCount++] = row;
}

void Scene_StageScript::Chara(SvTextReader& line) {
    Scene_GameMain& g = *m_game;
    Scene_GameMain::CharaRow row;
    row.Kind = Number(line, 0);
    row.Picture = Text(line);
    row.X = Centre(Number(line, 0));
    row.Y = Centre(Number(line, 0));
    row.Script = Text(line);
    row.Speed = Number(line, 4);
    row.Touch = Number(line, 1);
    // A default of -1 keeps a left out option distinct from a written 0.
    row.Option = Number(line, -1);
    row.Note = Text(line);
    row.Event = Text(line);
    if (g.CharaCount < 0 || g.CharaCount >= Scene_GameMain::kMaxCharas) return;
    g.CharaTable[g.CharaCount++] = row;
}

void Scene_StageScript::Item(SvTextReader& line) {
    Scene_GameMain& g = *m_game;
    Scene_GameMain::ItemRow row;
    row.Kind = Number(line, 0);
    row.X = Centre(Number(line, 0));
    row.Y = Centre(Number(line, 0));
    row.Visible = Number(line, 0);
    row.FlagNo = Number(line, 0);
    CopyCut(row.EventName, Text(line));
    CopyCut(row.Picture, Text(line));
    // An item once taken stays taken; a flag number outside the flags
    // names no flag and leaves the item as the line has it.
    if (const std::int32_t* flag = FlagAt(row.FlagNo); flag && *flag > 0) row.Visible = 0;
    // A taken item still uses up a row, with Visible 0, so the indices of later items do not
    // depend on what was taken.
    if (g.ItemCount < 0 || g.ItemCount >= Scene_GameMain::kMaxItems) return;
    g.ItemTable[g.ItemCount++] = row;
}

void Scene_StageScript::Crystal(SvTextReader& line) {
    Scene_GameMain& g = *m_game;
    const int x = Number(line, 0);
    const int y = Number(line, 0);
    char key[64];
    // The key is built from the chip numbers as written, not from pixel centres: realm 1, stage 2,
    // chip 5, 7 gives "c1-2-5-7". A record has to hold exactly this text to match.
    std::snprintf(key, sizeof key, "c%d-%d-%d-%d", static_cast<int>(g.Realm), static_cast<int>(g.Stage), x, y);
    // A crystal once collected does not come back.
    if (g.CrystalRecord.count(key)) return;
    Scene_GameMain::CrystalRow row;
    row.X = Centre(x);
    row.Y = Centre(y);
    CopyCut(row.Event, Text(line));
    row.State = 1;
    if (g.CrystalCount < 0 || g.CrystalCount >= Scene_GameMain::kMaxCrystals) return;
    g.CrystalTable[g.CrystalCount++] = row;
}

void Scene_StageScript::Line(SvTextReader& line) {
    Scene_GameMain& g = *m_game;
    Scene_GameMain::LineRow row;
    row.X1 = Centre(Number(line, 0));
    row.Y1 = Centre(Number(line, 0));
    row.X2 = Centre(Number(line, 0));
    row.Y2 = Centre(Number(line, 0));
    // Left out operands give a white line of width 1.
    row.Width = Number(line, 1);
    row.R = Number(line, 255);
    row.G = Number(line, 255);
    row.B = Number(line, 255);
    if (g.LineCount < 0 || g.LineCount >= Scene_GameMain::kMaxLines) return;
    g.LineTable[g.LineCount++] = row;
}

bool Scene_StageScript::EventCondition(SvTextReader& line) {
    const std::string condition = Text(line);
    const int n = Number(line, 0);
    // A flag number outside the flags makes every condition false.
    const std::int32_t* flag = FlagAt(n);
    // A negative flag satisfies neither this test nor IFNOTPUSH, which asks for exactly 0.
    if (condition == "IFPUSH") return flag && *flag > 0;
    if (condition == "IFNOTPUSH") return flag && *flag == 0;
    // Here "once" means "not yet": the flag is still 0.
    if (condition == "IFONCE") return flag && *flag == 0;
    const bool compares =
        condition == "IFEQUALFLG" || condition == "IFMORETHANFLG" || condition == "IFLESSTHANFLG";
    // An unknown condition counts as false, so its event does not start.
    if (!compares) return false;
    const int v = Number(line, 0);
    if (!flag) return false;
    if (condition == "IFEQUALFLG") return *flag == v;
    // The limit itself counts here: with v 3, flags of 3 and 4 pass, while 2 passes only
    // IFLESSTHANFLG.
    if (condition == "IFMORETHANFLG") return *flag >= v;
    return *flag < v;
}

const std::int32_t* Scene_StageScript::FlagAt(int n) const {
    // Both 0 and 900 are accepted, so Flag needs at least 901 elements.
    if (n < 0 || n > kLastFlag) return nullptr;
    return &m_game->Flag[n];
}
