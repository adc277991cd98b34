// Scene 19, the scene-script scripter: runs one scene script (".ssc"), or
// one labelled section of it, line by line. Text lines are typed into the
// run's text-output layer by a message box; "%" lines hold statements that
// make and drive script objects, keep variables, test conditions, play
// sounds and call further scripts or sections. A GOTO or GOSUB starts a
// further scripter over this one, so a run is a stack of scripters whose
// lowest, the root, holds what the whole run shares: the exit-all flag,
// the nesting depth, the text-output layer, the typewriter and the prompt.
//
// Parameter block of a start (slots the starter fills before it calls 19):
//   0  19 for a root; otherwise the root of the run (a nested start)
//   1  file name of the script (const char*, CP932); null or "": run the
//      text of slots 3 and 4
//   2  label of the section to run (const char*); null or "": all of it
//   3  start of the text to run when slot 1 is empty (const char*)
//   4  its length in bytes
// A root copies the text of slots 3 and 4, so the starter need not keep it.
// Only a scripter starts a nested one (its GOTO or GOSUB): a start from any
// other scene is a root, whatever slot 0 holds, and a nested scripter takes
// its root and its text from the scripter below it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CSSCObject.h"
#include "app/CScene.h"
#include "app/CSceneLayoutText.h"
#include "app/CSceneWaitPrompt.h"
#include "engine/SvSceneManager.h"
#include "engine/SvTextReader.h"

class CSSCTextLayer;
class SSCTA;

class CScene_SSCScripter : public CScene {
public:
    // Name (byte-wise order) -> object.
    using ObjectMap = std::map<std::string, std::unique_ptr<CSSCObject>>;
    // A whole script text, shared by the scripters that run parts of it.
    using Text = std::shared_ptr<const std::string>;

    // The error record of the statements: one message (CP932).
    struct ScriptError {
        std::string message;
    };

    // Bytes a line may hold before its CR.
    static constexpr int kMaxLine = 8190;
    // The nesting depth at which GOTO and GOSUB refuse to start another
    // scripter: a script that jumps to itself adds one a pass and would
    // otherwise run out of memory (at one GOTO a frame, some 48 minutes).
    static constexpr int kMaxDepth = 100000;
    // Tests lower the cap; 0 or less restores kMaxDepth.
    static void SetDepthLimit(int depth);
    static int GetDepthLimit();

    // Messages of the statements (CP932).
    static const char* const kLoadFailed;
    static const char* const kLineTooLong;
    static const char* const kUnknownType;
    static const char* const kNoArrow;
    static const char* const kUndefinedObject;
    static const char* const kLetWithoutValue;
    static const char* const kQuoteMissing;
    static const char* const kUnknownStatement;
    static const char* const kNoTextOutput;
    static const char* const kLayerNotSized;
    static const char* const kTooDeep;
    static const char* const kGeneralException;

    CScene_SSCScripter();
    // Deletes every object, in name order. When the root's text-output
    // layer is one of them, the root has none from then on.
    ~CScene_SSCScripter() override;

    // Root or nested set-up; a root whose file cannot be read throws the
    // message text kLoadFailed.
    void OnInit() override;
    // One Execute; when it returns true the scripter ends.
    void Update() override;
    // The scripters below this one (and, when the root's bBackSceneDraw is
    // set, the scene below the root), then this scripter's objects.
    void OnDraw(SvDIB* target) override;
    // Ends this scripter too after its GOTO, or once EXIT was given.
    void OnResume(int endedId) override;

    // Runs lines from the cursor until the scripter waits (false) or has
    // ended (true).
    bool Execute();
    // Shows the rest of the line in the reader through a message box over
    // this scripter, typed into the root's text-output layer.
    void OutputTextLine(SSCTA& line);
    // Starts a nested scripter on the file (empty: this scripter's whole
    // text) and label, at once. The file is read here, before anything is
    // started: a file that cannot be read throws kLoadFailed to this
    // scripter's error box and nothing is left above it.
    void CallScript(const std::string& file, const std::string& label);

    // A new object of the type ("FONT", "CGLAYER" or "TEXTLAYER") owned by
    // this scripter under the name; null for any other type. An object of
    // the same name leaves the objects at once but is destroyed only with
    // the scripter, so that a layer that selected it as its font, or a
    // text-output pointer, never points at a destroyed object.
    CSSCObject* CreateObject(const std::string& type, const std::string& name);
    // The object of that name among this scripter's objects; when type is
    // given, its type name must equal it. Not found: throws the text
    // "未定義のオブジェクト変数:<name> (Type=<type>)"; wrong type: throws
    // "オブジェクト型不正: <type>". Both texts are built in one buffer of the
    // program, which stays valid until the next such error.
    CSSCObject* FindObject(const char* name, const char* type);
    // The text to the application log, behind one "." per nesting level.
    void Log(const std::string& text);

    ObjectMap& GetObjects() { return m_objects; }
    CScene_SSCScripter* GetRoot() const { return m_root; }
    bool IsRoot() const { return m_root == this; }
    int GetDepth() const { return m_root ? m_root->m_depth : 0; }
    bool GetBackSceneDraw() const { return m_bBackSceneDraw != 0; }
    CSSCTextLayer* GetTextOutput() const { return m_root ? m_root->m_textOut : nullptr; }
    int GetLineCount() const { return m_lineCount; }
    const std::string& GetLabel() const { return m_label; }
    // The typewriter of the run's text lines (the root's is the one used).
    CSceneLayoutText& GetLayoutText() { return m_layoutText; }

protected:
    ObjectMap m_objects;

private:
    // What a statement leaves the line loop to do.
    enum class Step { NextLine, Wait, End };
    Step RunStatement(SSCTA& line);
    Step RunKeyword(const std::string& keyword, SSCTA& line);
    Step GoToOrSub(SSCTA& line, bool isGoto);
    // A line that failed: the box; true when the scripter ends.
    bool HandleMessage(const std::string& message);
    bool HandleOther();
    std::string LocationBlock() const;
    // The scripter's end: the root's depth goes down, "ret" is logged.
    void End();
    // Draws this scripter's objects, but not the root's text-output layer.
    void DrawObjects(SvDIB* target);
    // The whole text of a script file of the program folder; throws
    // kLoadFailed when it cannot be read.
    static Text LoadScript(const std::string& file);

    // Fields, in order.
    SvSceneManager::Param* m_params = nullptr;
    BYTE m_didGoto = 0;
    BYTE m_exitAll = 0;
    BYTE m_bBackSceneDraw = 1;
    int m_depth = 0;
    // The whole text this scripter started with (its own file, the
    // caller's text or the starter's inline text): kept for as long as the
    // scripter runs, and handed on whole to the scripters it calls.
    Text m_file;
    SvTextReader m_reader;
    CSceneLayoutText m_layoutText;
    CSceneWaitPrompt m_prompt;
    CScene_SSCScripter* m_root = nullptr;
    std::string m_callFile;
    std::string m_callLabel;
    // The text of the last GOTO or GOSUB, for the scripter it starts.
    Text m_callText;
    CSSCTextLayer* m_textOut = nullptr;
    int m_lineCount = 0;

    // The label this scripter was started with; the file name.
    std::string m_label;
    std::string m_fileName;
    // The line being run (from its first non-blank byte) and the last word
    // a statement read on it, for the error box.
    std::string m_line;
    std::string m_word;
    // Objects replaced by a later "create" of their name.
    std::vector<std::unique_ptr<CSSCObject>> m_replaced;
    // The root's: the scripters of the run from the root up, while drawing.
    std::vector<CScene_SSCScripter*> m_drawChain;
};
