#include "Scene_Ending.h"

#include <cstdio>
#include <cstring>

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFileWriter.h"

namespace {
// Each device line is 128 bytes with its terminator.
constexpr int kDeviceLineBytes = 128;
}  // namespace

const char* const Scene_Ending::kStory = "edmes2.dat";
const char* const Scene_Ending::kDeviceFile = "device.dat";
const char* const Scene_Ending::kClearMark = "RETURN";

Scene_Ending::Scene_Ending() = default;

Scene_Ending::~Scene_Ending() = default;

void Scene_Ending::OnInit() {
    CMyApp& app = GetMyApp();
    std::snprintf(app.GetDeviceLine(1), kDeviceLineBytes, "%s", kClearMark);
    WriteDeviceFile();
    app.GetBGM().StopAll();
    // A story that did not open ends the scene as an empty one does.
    storytext::Load(kStory, m_file, m_lines);
    storytext::SetUpDisplay(m_renderer, m_typewriter, m_prompt, 18, 55, 590);
    ShowNextLine();
}

void Scene_Ending::WriteDeviceFile() {
    CMyApp& app = GetMyApp();
    SvFileWriter writer;
    // Create reports a failure with true.
    if (writer.Create(app.MaterialPath(kDeviceFile))) return;
    for (int i = 0; i < 2; ++i) {
        const char* line = app.GetDeviceLine(i);
        writer.Write(line, static_cast<DWORD>(strnlen(line, kDeviceLineBytes)));
        writer.WriteNewLine();
    }
    // Closing cuts the file here: a longer old file loses its tail.
    writer.Close();
}

void Scene_Ending::ShowNextLine() {
    storytext::NextLine(m_lines, m_line);
    if (m_line[0] == '\0') {
        if (SvSceneManager* manager = GetManager()) manager->ChangeScene(SCENE_STAFFROLL);
        return;
    }
    storytext::ShowLine(*this, m_typewriter, m_prompt, m_line);
}
