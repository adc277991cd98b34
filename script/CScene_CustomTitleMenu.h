// Scene 18, the custom title menu: its whole look and its items come from
// the areas of "title.dat" in the program folder. "OnInit" draws the base
// picture once and registers the items (IDMAP) on a selection list that
// runs as the menu's child and does the choosing; every drawn frame then
// runs "OnDraw", "OnChangeEx" when the current item changed, and the area
// of the current item ("On_" and its identifier, "On_-1" for none). The
// menu ends as soon as the list returns; the chosen identifier (or -1) is
// in slot 0 of the parameter block for the scene below.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/CScene.h"
#include "engine/SvDIB.h"
#include "engine/SvFileReader.h"
#include "engine/SvTextReader.h"

class CSceneSelectMap;
class CTitleMenuReader;

class CScene_CustomTitleMenu : public CScene {
public:
    // The interpreter's error record: one message, shown in the error box
    // with the area and the line; the next line follows.
    struct _E {
        std::string message;
    };

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kExitDelay = 5;
    // Bytes a statement line may hold before its CR.
    static constexpr int kMaxLine = 8190;
    static constexpr COLORREF kBaseGrey = 0x7F7F7F;

    static const char* const kFileName;
    static const char* const kLoadFailed;
    static const char* const kLineTooLong;
    static const char* const kSelectingLine;
    static const char* const kLetWithoutValue;
    static const char* const kPictureMissing;
    static const char* const kBadStatement;

    CScene_CustomTitleMenu();
    ~CScene_CustomTitleMenu() override;

    void OnInit() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;
    void OnResume(int endedId) override;

    void PushSelector();
    void RunArea(SvDIB* target, const char* name);
    void InterpretArea(SvDIB* target, const char* text, int length);

    std::int32_t GetFrameCount() const { return m_frameCount; }
    std::int32_t GetItemId() const { return m_itemId; }
    std::int32_t GetResult() const { return m_result; }
    CSceneSelectMap* GetSelectList() const { return m_list; }
    SvDIB& GetBaseSurface() { return m_base; }
    SvDIB& GetWorkSurface() { return m_work; }
    // The cached picture of a path, or null (never loaded, or not loadable).
    SvDIB* FindCachedPicture(const std::string& path) const;

private:
    // One statement: the keyword is read, the reader stands on its operands.
    void RunStatement(SvDIB* target, CTitleMenuReader& reader, const std::string& keyword);
    void ShowError(const std::string& message, int line, const std::string& keyword, const std::string& text);

    void TextFast(SvDIB* target, CTitleMenuReader& reader);
    void Let(CTitleMenuReader& reader);
    void Line(SvDIB* target, CTitleMenuReader& reader, bool outline);
    void Picture(SvDIB* target, CTitleMenuReader& reader);
    void Cls(CTitleMenuReader& reader);
    void FillRect(CTitleMenuReader& reader);
    void Se(CTitleMenuReader& reader);
    void IdMap(CTitleMenuReader& reader);
    void Var(CTitleMenuReader& reader);
    void Caption(CTitleMenuReader& reader);
    void VarCaption(CTitleMenuReader& reader);
    void Fps(CTitleMenuReader& reader);
    void FrameMerge(CTitleMenuReader& reader);

    // Fields, in order.
    std::int32_t m_frameCount = 0;
    CSceneSelectMap* m_list = nullptr;  // not owned: the manager deletes it
    // Before the first drawn frame no item was seen: the first frame with a
    // current item runs "OnChangeEx".
    std::int32_t m_itemId = -1;
    SvDIB m_base;
    SvDIB m_work;
    SvFileReader m_file;
    SvTextReader m_reader;
    // Path -> picture; null for a path that did not load.
    std::map<std::string, std::unique_ptr<SvDIB>> m_pictures;
    std::int32_t m_result = 0;
};
