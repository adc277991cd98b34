// The application fixture for the custom title menu: a real CMyApp on an
// empty program folder (or the laid-out sample), the menu registered in the
// scene factory, a title.dat written from lines, the drawing state and
// variables of the title menu reset, and the recorders the tests read
// (texts drawn, sounds played, log lines).
#pragma once

#include <string>
#include <vector>

#include "app/CSceneSelectMap.h"
#include "app/SceneId.h"
#include "script/CScene_CustomTitleMenu.h"
#include "script/RegisterScriptScenes.h"
#include "script/TitleMenuState.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/SoundRecorder.h"
#include "support/TextRecorder.h"

namespace titlemenutest {

class MenuFixture : public testsupport::GameAppFixture {
public:
    explicit MenuFixture(const Content& content = EmptyFolder()) : GameAppFixture(content) {
        RegisterScriptScenes();
        ResetState();
    }
    ~MenuFixture() override { ResetState(); }

    static void ResetState() {
        GetTitleMenuDrawState() = TitleMenuDrawState{};
        GetTitleMenuVariables().clear();
    }

    // title.dat of these lines, each ended by CR LF.
    void WriteMenu(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Folder().Write("title.dat", text);
    }
    // Writes the menu and starts it as the first scene.
    void StartMenu(const std::vector<std::string>& lines) {
        WriteMenu(lines);
        ASSERT_FALSE(Start(SCENE_CUSTOMTITLEMENU));
    }

    // The list is the current scene while the menu runs; the menu is below.
    CSceneSelectMap* List() { return dynamic_cast<CSceneSelectMap*>(Manager().GetScene()); }
    CScene_CustomTitleMenu* Menu() {
        CSceneSelectMap* list = List();
        return list ? dynamic_cast<CScene_CustomTitleMenu*>(list->GetParent()) : nullptr;
    }
    static int Variable(const std::string& name) {
        auto found = GetTitleMenuVariables().find(name);
        return found == GetTitleMenuVariables().end() ? -99999 : found->second;
    }
    static bool HasVariable(const std::string& name) { return GetTitleMenuVariables().count(name) != 0; }
    int Param0() { return static_cast<int>(Manager().GetParams()[0]); }

    // Colour only (0x00BBGGRR).
    static COLORREF At(const SvDIB& picture, int x, int y) { return picture.GetPixel(x, y) & 0xFFFFFF; }

    testsupport::TextRecorder texts;
    testsupport::SoundRecorder sounds;
    testsupport::LogRecorder log;
};

}  // namespace titlemenutest
