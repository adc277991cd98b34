/*
 * Runs a script text line by line as a scene. Execute reads on until a line needs another scene: a
 * jump starts a nested scripter through CallScript, a text line opens a message box, and the next
 * Update after that scene has ended goes on behind the line. Each scripter has its own objects and
 * read position, while the call depth, the exit flag, the text-output layer and the scenes that
 * show text are the root's, and the variables are one table for the whole run. Errors are thrown
 * as texts and caught in Execute, which shows them with their place in the script.
 */
#include "CScene_SSCScripter.h"

#include <climits>
#include <cstring>

#include "CSSCCGLayer.h"
#include "CSSCFont.h"
#include "CSSCTextLayer.h"
#include "GameFlagAccess.h"
#include "SSCTA.h"
#include "SSCVariables.h"
#include "app/CMyApp.h"
#include "app/CSceneMessageBox.h"
#include "app/GamePaths.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFileReader.h"
#include "platform/sound/Sound.h"

const char* const CScene_SSCScripter::kLoadFailed = "Load .ssc failed";
const char* const CScene_SSCScripter::kLineTooLong = "Line too long";
const char* const CScene_SSCScripter::kUnknownType = "不明なオブジェクト型です";
const char* const CScene_SSCScripter::kNoArrow = "operator \"->\" not found";
const char* const CScene_SSCScripter::kUndefinedObject = "未定義のオブジェクトが使用されました";
const char* const CScene_SSCScripter::kLetWithoutValue =
    "let に右辺値がありません。または左辺を解決できませんでした";
const char* const CScene_SSCScripter::kQuoteMissing = "syntax \" \"";
const char* const CScene_SSCScripter::kUnknownStatement = "コマンドまたはパラメータが違います";
const char* const CScene_SSCScripter::kNoTextOutput = "出力先テキストレイヤの指定がありません";
const char* const CScene_SSCScripter::kLayerNotSized = "TextLayer CreateDC err.レイヤの画像が初期化されていません";
const char* const CScene_SSCScripter::kTooDeep = "GOTO/GOSUB の呼び出しが深すぎるため実行できません";
const char* const CScene_SSCScripter::kGeneralException = "一般例外が以下の場所で発生しました";

namespace {

// The texts FindObject throws: the pointer must stay valid after the throw,
// until the interpreter's error box has shown it.
std::string& ErrorText() {
    static std::string text;
    return text;
}

// One limit for all scripters of the program; SetDepthLimit puts the default back when it is given
// 0 or less.
int g_depthLimit = CScene_SSCScripter::kMaxDepth;

// The line buffer of the interpreter: a line of kMaxLine bytes and its
// terminator fit; one byte more marks a line that is too long.
constexpr int kLineBuffer = 0x2000;

// The parameter block carries pointers as integers, so a slot of 0 reads as a null pointer.
const char* TextParam(SvSceneManager::Param p) { return reinterpret_cast<const char*>(p); }
template <class T>
SvSceneManager::Param ToParam(T* p) {
    return reinterpret_cast<SvSceneManager::Param>(p);
}

// Stands in wherever there is no script text, so that m_file is not null once OnInit is through
// and its data can be read without a check.
const CScene_SSCScripter::Text& EmptyText() {
    static const CScene_SSCScripter::Text empty = std::make_shared<const std::string>();
    return empty;
}

// The keyword reader of the engine (blanks skipped, the word ends at a
// space, tab, comma or CR, one of which is skipped), not the name reader.
std::string ReadKeyword(SSCTA& line) {
    std::string word;
    static_cast<SvTextReaderBase&>(line).ReadWord(word);
    return word;
}

}  // namespace

void CScene_SSCScripter::SetDepthLimit(int depth) { g_depthLimit = depth > 0 ? depth : kMaxDepth; }
int CScene_SSCScripter::GetDepthLimit() { return g_depthLimit; }

CScene_SSCScripter::CScene_SSCScripter() = default;

CScene_SSCScripter::~CScene_SSCScripter() {
    // A nested scripter may have made the root's text-output layer: the
    // root must not go on pointing at it once it is destroyed.
    CScene_SSCScripter* root = m_root;
    if (root && root != this && root->m_textOut) {
        const CSSCObject* output = root->m_textOut;
        bool mine = false;
        for (const auto& entry : m_objects) mine = mine || entry.second.get() == output;
        // A layer whose name was created again sits in m_replaced but may still be the output, so
        // both containers are searched.
        for (const auto& object : m_replaced) mine = mine || object.get() == output;
        if (mine) {
            if (root->m_layoutText.GetTextLayer() == static_cast<SvLayer*>(root->m_textOut))
                root->m_layoutText.SetTextLayer(nullptr);
            root->m_textOut = nullptr;
        }
    }
    // The objects are destroyed while their names are still in the map; a lookup during this finds
    // a null entry, which FindObject reports as undefined.
    for (auto& entry : m_objects) entry.second.reset();
    m_objects.clear();
    m_replaced.clear();
}

void CScene_SSCScripter::OnInit() {
    m_didGoto = 0;
    SvSceneManager* manager = GetManager();
    m_params = manager ? manager->GetParams() : nullptr;
    const char* file = m_params ? TextParam(m_params[1]) : nullptr;
    const char* label = m_params ? TextParam(m_params[2]) : nullptr;
    // Own copies, because CallScript writes these slots anew for the next call.
    m_fileName = file ? file : "";
    m_label = label ? label : "";

    // Only a scripter's own call starts a nested scripter: the run's root
    // is the caller's, whatever slot 0 holds.
    CScene_SSCScripter* caller = dynamic_cast<CScene_SSCScripter*>(GetParent());
    // CallScript puts the root's address in slot 0, while a start from elsewhere leaves the scene
    // number there. A nested scripter needs all three: a block, another value in slot 0 and a
    // parent scripter that already has a root.
    const bool root = !m_params || m_params[0] == SCENE_SSCSCRIPTER || !caller || !caller->m_root;
    if (root) {
        m_root = this;
        m_exitAll = 0;
        m_bBackSceneDraw = 1;
        m_depth = 0;
        // The table outlives a run, and "var" does not overwrite, so old values would otherwise
        // show through. Nested scripters skip this and share the variables of their caller.
        GetSSCVariables().clear();
        m_layoutText.OnInit();
        m_prompt.OnInit();
    } else {
        m_root = caller->m_root;
        // The root stands at 0, its first call at 1, a call from there at 2; End takes the step
        // back.
        ++m_root->m_depth;
    }

    Log("Call 【" + (m_label.empty() ? std::string("-") : m_label) + "】/" +
        (m_fileName.empty() ? std::string("local") : m_fileName) + " (SSCS)");

    if (!root) {
        // The caller read the file (or took its own text) before it called.
        m_file = caller->m_callText ? caller->m_callText : EmptyText();
    } else if (!m_fileName.empty()) {
        m_file = LoadScript(m_fileName);
    } else {
        const char* text = TextParam(m_params ? m_params[3] : 0);
        const SvSceneManager::Param length = m_params ? m_params[4] : 0;
        // The reader takes its length as an int, so a longer text is treated like a missing one
        // and runs as empty.
        if (text && length > 0 && length <= INT_MAX)
            m_file = std::make_shared<const std::string>(text, static_cast<size_t>(length));
        else
            m_file = EmptyText();
    }
    // m_file shares ownership of the text, so it stays valid when the caller replaces its
    // m_callText. It also keeps the whole text when the reader is narrowed to one label below,
    // which lets a later jump without a file name reach the other labels.
    m_reader.SetText(m_file->data(), static_cast<int>(m_file->size()));

    if (!m_label.empty()) {
        const char* body = nullptr;
        int length = 0;
        // Not found: the reader stays at the end, so the first Execute ends
        // this scripter without a message.
        if (m_reader.FindSection(m_label.c_str(), body, length) == 0) m_reader.SetText(body, length);
    }
}

CScene_SSCScripter::Text CScene_SSCScripter::LoadScript(const std::string& file) {
    SvFileReader reader;
    // A failure leaves as plain text: for a jump, Execute of the calling scripter catches it and
    // shows the line; for the root, it leaves OnInit.
    if (!reader.Open(ExePath(file.c_str()), OPEN_EXISTING) || reader.ReadAll() != 0 || reader.GetSize() > INT_MAX)
        throw kLoadFailed;
    const DWORD size = reader.GetSize();
    const char* bytes = reader.Lock();
    // The bytes are copied, since the file reader and its buffer end with this function. An empty
    // file may give no buffer and becomes an empty text.
    return std::make_shared<const std::string>(bytes ? bytes : "", bytes ? size : 0);
}

void CScene_SSCScripter::Update() {
    // False means that the script is waiting for another scene and goes on in a later Update.
    if (Execute()) End();
}

void CScene_SSCScripter::OnResume(int) {
    // Called after a message box as well as after a nested scripter. With neither flag set the
    // script simply goes on; after a GOTO this scripter has nothing left to run, and after EXIT
    // each scripter of the chain ends in turn as it is resumed.
    if (m_didGoto || (m_root && m_root->m_exitAll)) End();
}

void CScene_SSCScripter::End() {
    // Lowered before the log line, so "ret" is indented like the caller. When the root itself
    // ends, the depth becomes -1, which Log treats as 0.
    if (m_root) --m_root->m_depth;
    Log("ret");
    ReturnScene();
}

void CScene_SSCScripter::OnDraw(SvDIB* target) {
    // The chain is walked, not recursed: a script that jumps to itself
    // stacks scripters far deeper than the call stack could draw them.
    CScene_SSCScripter* root = m_root ? m_root : this;
    // Filled from this scripter down to the root, so the lowest one is last. The walk also stops
    // at a parent that is no scripter.
    std::vector<CScene_SSCScripter*>& chain = root->m_drawChain;
    chain.clear();
    for (CScene_SSCScripter* s = this; s;) {
        chain.push_back(s);
        if (s == root) break;
        s = dynamic_cast<CScene_SSCScripter*>(s->GetParent());
    }
    CScene_SSCScripter* lowest = chain.back();
    // Only the lowest scripter draws what lies beneath the run; the others would paint it over the
    // objects of their callers.
    if (lowest != root || root->m_bBackSceneDraw) lowest->DrawParent(target);
    // Backwards through the chain, so the root's objects lie at the bottom and the running
    // scripter's on top.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->DrawObjects(target);
}

void CScene_SSCScripter::DrawObjects(SvDIB* target) {
    // The text-output layer is shown by the message box while a text line
    // is up, never as an object.
    const CSSCObject* output = GetTextOutput();
    // Objects displaced by a second "create" of the same name are in m_replaced and so are no
    // longer drawn.
    for (auto& entry : m_objects)
        if (entry.second && entry.second.get() != output) entry.second->Draw(target);
}

void CScene_SSCScripter::Log(const std::string& text) {
    const int depth = m_root ? m_root->m_depth : 0;
    std::string line(static_cast<size_t>(depth > 0 ? depth : 0), '.');
    line += text;
    GetMyApp().Log(line.c_str(), static_cast<int>(line.size()));
}

bool CScene_SSCScripter::Execute() {
    SSCTA line;
    std::string raw;
    for (;;) {
        if (m_reader.IsEnd()) return true;
        ++m_lineCount;
        m_reader.ReadLine(raw, kLineBuffer);
        m_word.clear();
        line.SetText(raw.data(), static_cast<int>(raw.size()));
        line.SkipBlanks();
        // The line and the emptied word are stored before anything can throw, so the error box
        // does not show those of an earlier line.
        m_line.assign(line.GetCursor(), static_cast<size_t>(line.Remaining()));
        try {
            // Checked inside the try, so a line that is too long is reported with its place and
            // the script can go on behind it.
            if (raw.size() > static_cast<size_t>(kMaxLine)) throw kLineTooLong;
            const char* start = line.GetCursor();
            const int rest = line.Remaining();
            if (rest < 1) continue;
            if (rest >= 2 && start[0] == '/' && start[1] == '/') continue;
            // One percent sign marks a command; two mark a text line that begins with one, so
            // "%%50" is typed as "%50".
            if (start[0] == '%' && !(rest >= 2 && start[1] == '%')) {
                // A command line ends at its first "//", quoted or not.
                const size_t cut = raw.find("//");
                line.SetText(raw.data(), static_cast<int>(cut == std::string::npos ? raw.size() : cut));
                line.SkipBlanks();
                line.Skip(1);
                const Step step = RunStatement(line);
                // The reader already stands behind this line, so the resumed script does not run
                // the jump again.
                if (step == Step::Wait) return false;
                if (step == Step::End) return true;
                continue;
            }
            if (start[0] == '%') line.Skip(1);
            OutputTextLine(line);
            return false;
        } catch (const ScriptError& error) {
            // After OK the loop goes on with the next line, so one bad statement does not stop the
            // script.
            if (HandleMessage(error.message)) return true;
        } catch (const char* message) {
            if (HandleMessage(message ? message : "")) return true;
        } catch (...) {
            // Unlike the messages above, an unknown exception cannot be passed over: Cancel hands
            // it on to the caller, and OK closes the program and ends the script.
            if (ErrorBox((kGeneralException + LocationBlock()).c_str(), MB_OKCANCEL | MB_ICONHAND) == IDCANCEL)
                throw;
            GetMyApp().Close();
            return true;
        }
    }
}

bool CScene_SSCScripter::HandleMessage(const std::string& message) {
    if (ErrorBox((message + LocationBlock()).c_str(), MB_OKCANCEL | MB_ICONHAND) != IDCANCEL) return false;
    GetMyApp().Close();
    return true;
}

std::string CScene_SSCScripter::LocationBlock() const {
    return "\n\n  Area:[" + m_label + "]\n  Line:" + std::to_string(m_lineCount) + "\n  【" + m_word + "】\n\n" +
           m_line;
}

CScene_SSCScripter::Step CScene_SSCScripter::RunStatement(SSCTA& line) {
    // An IF hands the rest of its line on as a further statement.
    for (;;) {
        const std::string keyword = ReadKeyword(line);
        m_word = keyword;
        if (keyword != "IF") return RunKeyword(keyword, line);
        const bool holds = line.Condition();
        // In IF a THEN let b=1 ELSE let b=2, a true condition runs "let b=1" and a false one "let
        // b=2". Each branch is a single statement, because RunKeyword returns after one and the
        // rest of the line is dropped; only another IF keeps the loop going. A false IF with
        // nothing behind it does nothing.
        line.SkipPast(holds ? "THEN" : "ELSE");
        line.SkipBlanks();
        if (line.IsEnd()) return Step::NextLine;
    }
}

CScene_SSCScripter::Step CScene_SSCScripter::RunKeyword(const std::string& keyword, SSCTA& line) {
    CMyApp& app = GetMyApp();
    if (keyword == "create") {
        std::string type;
        line.ReadString(type);
        // From here on the error box names the type instead of the keyword; other statements do
        // the same with their operand.
        m_word = type;
        line.SkipBlanks();
        if (!line.IsEnd()) line.Skip(1);
        line.SkipBlanks();
        std::string name;
        line.ReadWord(name);
        if (!CreateObject(type, name)) throw kUnknownType;
    } else if (keyword == "cmd") {
        line.SkipBlanks();
        std::string name;
        line.ReadWord(name);
        m_word = name;
        line.SkipBlanks();
        if (!line.Match("->")) throw kNoArrow;
        // Only this scripter's own objects are searched, so a nested script cannot command those
        // of its caller by name.
        auto found = m_objects.find(name);
        if (found == m_objects.end() || !found->second) throw kUndefinedObject;
        found->second->Call(line);
    } else if (keyword == "settextout") {
        line.SkipBlanks();
        std::string name;
        line.ReadWord(name);
        m_word = name;
        // Throws when the name is unknown or no TEXTLAYER, so a failed statement leaves the
        // earlier output in place.
        CSSCObject* object = FindObject(name.c_str(), "TEXTLAYER");
        CScene_SSCScripter* root = m_root ? m_root : this;
        root->m_textOut = dynamic_cast<CSSCTextLayer*>(object);
    } else if (keyword == "var") {
        line.SkipBlanks();
        std::string name;
        line.ReadWord(name);
        m_word = name;
        line.SkipBlanks();
        int value = 0;
        if (line.Match("=")) value = line.ReadInt(0);
        // An existing variable keeps its value.
        GetSSCVariables().emplace(name, value);
    } else if (keyword == "let") {
        line.SkipBlanks();
        std::string name;
        line.ReadWord(name);
        m_word = name;
        line.SkipBlanks();
        if (!line.Match("=")) throw kLetWithoutValue;
        const int value = line.ReadInt(0);
        int flag;
        // Names of game flags are tried first and are written outside the variable table. Any
        // other name must have been made by "var" before: "let" creates nothing.
        if (ParseGameFlagName(name.c_str(), static_cast<int>(name.size()), flag)) {
            WriteGameFlag(flag, value);
        } else {
            SSCVariableTable& variables = GetSSCVariables();
            auto found = variables.find(name);
            if (found == variables.end()) throw ScriptError{"変数 \"" + name + "\" が未定義"};
            found->second = value;
        }
    } else if (keyword == "ELSE") {
        // Closes the true branch of an IF.
    } else if (keyword == "GOTO" || keyword == "GOSUB") {
        return GoToOrSub(line, keyword == "GOTO");
    } else if (keyword == "RET") {
        return Step::End;
    } else if (keyword == "EXIT") {
        (m_root ? m_root : this)->m_exitAll = 1;
        // Ends only this scripter; the callers see the root's flag in OnResume and follow.
        return Step::End;
    } else if (keyword == "APPEXIT") {
        app.Close();
        return Step::End;
    } else if (keyword == "SE") {
        std::string file;
        line.ReadString(file);
        sndPlaySoundA(app.MaterialPath(file.c_str()), SND_ASYNC);
    } else if (keyword == "BGM") {
        std::string file;
        line.ReadString(file);
        app.GetBGM().PlayMIDI(file.c_str(), true);
    } else if (keyword == "BGMSTOP") {
        app.GetBGM().StopAll();
    } else if (keyword == "systemparam") {
        // The parameter's name runs to the comma, blanks and all.
        std::string name;
        line.ReadUntil(name, ',');
        m_word = name;
        if (!line.IsEnd()) line.Skip(1);
        if (name != "bBackSceneDraw") throw kUnknownStatement;
        // A left-out value counts as 1, and any value other than 0 is stored as 1.
        m_bBackSceneDraw = line.ReadInt(1) != 0 ? 1 : 0;
    } else if (keyword == "CAPTION") {
        std::string text;
        line.ReadString(text);
        m_word = text;
        app.SetCaption(text.c_str());
        const std::string stars(37, '*');
        Log("");
        Log(stars);
        Log("  『" + text + "』");
        Log(stars);
    } else if (keyword == "FPS") {
        app.GetFrameTimer().SetFPS(line.ReadInt(0));
    } else if (keyword == "VARCAPTION") {
        std::string name;
        line.ReadString(name);
        const SSCVariableTable& variables = GetSSCVariables();
        auto found = variables.find(name);
        int flag;
        bool known = true;
        int value = 0;
        // A variable comes first, so one named "fps" hides the frame rate.
        if (found != variables.end()) value = found->second;
        else if (name == "fps") value = app.GetFrameTimer().GetFPS();
        else if (ParseGameFlagName(name.c_str(), static_cast<int>(name.size()), flag)) value = ReadGameFlag(flag);
        else known = false;
        const std::string text = known ? "userDump: var " + name + " = " + std::to_string(value) + " ok."
                                       : "userDump: var " + name + " not found";
        app.SetCaption(text.c_str());
        Log(text);
    } else if (keyword == "DUMPMES") {
        std::string text;
        line.ReadString(text);
        Log(text);
    } else {
        throw kUnknownStatement;
    }
    return Step::NextLine;
}

CScene_SSCScripter::Step CScene_SSCScripter::GoToOrSub(SSCTA& line, bool isGoto) {
    line.SkipBlanks();
    std::string file;
    // GOTO "a.ssc",start names a file and a label; GOTO ,start has no file and stays in the
    // present text. Anything else in front of the comma is an error.
    if (line.IsEnd() || *line.GetCursor() != ',') {
        if (line.IsEnd() || *line.GetCursor() != '"') throw kQuoteMissing;
        line.Skip(1);
        line.ReadUntil(file, '"');
        if (!line.IsEnd()) line.Skip(1);
        line.SkipBlanks();
    }
    if (!line.IsEnd()) line.Skip(1);
    std::string label;
    line.ReadString(label);
    Log(isGoto ? "↓GOTO" : "↓GOSUB");
    CallScript(file, label);
    // Set only after the call has gone through: if CallScript throws, this scripter stays a normal
    // one and goes on with its next line after OK.
    if (isGoto) m_didGoto = 1;
    return Step::Wait;
}

void CScene_SSCScripter::CallScript(const std::string& file, const std::string& label) {
    // Kept in members because the block gets pointers to their characters, which the nested
    // scripter reads in its OnInit after this function's arguments may be gone.
    m_callFile = file;
    m_callLabel = label;
    CScene_SSCScripter* root = m_root ? m_root : this;
    // With a limit of 3, calls from depths 0, 1 and 2 pass and one from depth 3 is refused, before
    // a file is read or a slot written.
    if (root->m_depth >= g_depthLimit) throw kTooDeep;
    SvSceneManager* manager = GetManager();
    if (!manager || !m_params) return;
    // The whole text the scripter runs, never a text that a scripter which
    // has ended owned.
    m_callText = file.empty() ? (m_file ? m_file : EmptyText()) : LoadScript(file);
    m_params[0] = ToParam(root);
    m_params[1] = ToParam(m_callFile.c_str());
    m_params[2] = ToParam(m_callLabel.c_str());
    m_params[3] = ToParam(m_callText->data());
    m_params[4] = static_cast<SvSceneManager::Param>(m_callText->size());
    manager->CallSceneKeepNow(SCENE_SSCSCRIPTER);
}

void CScene_SSCScripter::OutputTextLine(SSCTA& line) {
    CScene_SSCScripter* root = m_root ? m_root : this;
    CSSCTextLayer* layer = root->m_textOut;
    if (!layer) throw kNoTextOutput;
    SvDIB* surface = layer->GetSurfaceBitmap();
    // A layer has no bitmap until the script gives it a size, so this is reported before a message
    // box is made for it.
    if (!surface->GetBits() || !surface->GetDC(true)) throw kLayerNotSized;
    root->m_layoutText.SetTextLayer(layer);
    // Each text line starts on an empty layer, so the line before does not show through.
    layer->Clear();
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    auto* box = dynamic_cast<CSceneMessageBox*>(static_cast<CScene*>(manager->CreateChildScene(SCENE_MESSAGEBOX)));
    if (!box) return;
    // The prompt and the text scene belong to the root, so text from nested scripters is shown
    // through the same two.
    box->SetPromptScene(&root->m_prompt);
    box->SetTextScene(&root->m_layoutText);
    box->SetText(line.GetCursor(), line.Remaining());
    box->SetPromptAtTextEnd(1);
}

CSSCObject* CScene_SSCScripter::CreateObject(const std::string& type, const std::string& name) {
    std::unique_ptr<CSSCObject> object;
    if (type == "FONT") object = std::make_unique<CSSCFont>(this);
    else if (type == "CGLAYER") object = std::make_unique<CSSCCGLayer>(this);
    else if (type == "TEXTLAYER") object = std::make_unique<CSSCTextLayer>(this);
    else return nullptr;
    // Reached only with a known type, so a wrong one leaves an existing object of this name
    // untouched.
    std::unique_ptr<CSSCObject>& slot = m_objects[name];
    // The old object is kept until the scripter ends, because the text output may still point at a
    // replaced layer and a layer at a replaced font.
    if (slot) m_replaced.push_back(std::move(slot));
    slot = std::move(object);
    return slot.get();
}

// Never returns null: an unknown name or a wrong type throws, which also carries a bad
// "selectfont" to the error box. A null type accepts any object.
CSSCObject* CScene_SSCScripter::FindObject(const char* name, const char* type) {
    auto found = m_objects.find(name ? name : "");
    if (found == m_objects.end() || !found->second) {
        std::string& text = ErrorText();
        text = "未定義のオブジェクト変数:";
        text += name ? name : "";
        text += " (Type=";
        text += type ? type : "";
        text += ")";
        throw text.c_str();
    }
    if (type && found->second->GetTypeName() != type) {
        std::string& text = ErrorText();
        text = "オブジェクト型不正: ";
        text += type;
        throw text.c_str();
    }
    return found->second.get();
}
