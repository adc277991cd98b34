#include "Scene_StaffRoll.h"

#include <cstring>

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "gameplay/Wrap32.h"
#include "platform/window/KeyState.h"

const char* const Scene_StaffRoll::kMusic = "Ombrel_8.mid";
const char* const Scene_StaffRoll::kPages = "edscr.dat";
// Background 3: "Program", the program credit on line 4, the port's credit
// on lines 7 and 8.
const char* const Scene_StaffRoll::kBuiltInPageLine =
    "3,0,Program,-,-,Sora Kirishima,-,-,(移植版システム),(Ren Asagiri)";

Scene_StaffRoll::Scene_StaffRoll() {
    for (std::int32_t& s : m_size) s = kDefaultSize;
}

Scene_StaffRoll::~Scene_StaffRoll() {
    // Nothing may leave a destructor: without an application there is no
    // rate to give back.
    try {
        if (m_rateKept) GetMyApp().GetFrameTimer().SetFPS(m_previousFps);
    } catch (const char*) {
    }
    m_rateKept = false;
}

void Scene_StaffRoll::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_StaffRoll OnInit()...");
    m_frame = 0;
    m_page = 0;
    app.GetBGM().PlayMIDI(kMusic, true);
    app.LoadRealm(kRealm);

    if (!m_file.Open(app.MaterialPath(kPages), OPEN_EXISTING) || m_file.ReadAll() != 0) {
        // No credits to show: the epilogue follows before anything is drawn.
        m_file.Close();
        ToEpilogue();
        return;
    }
    const int size = static_cast<int>(m_file.GetSize());
    m_file.Close();
    m_lines.SetText(m_file.Lock(), size);
    LoadPage();

    m_previousFps = app.GetFrameTimer().SetFPS(kFrameRate);
    m_rateKept = true;
}

void Scene_StaffRoll::ToEpilogue() {
    if (SvSceneManager* manager = GetManager()) manager->ChangeScene(SCENE_EPILOGUE);
}

void Scene_StaffRoll::LoadPage() {
    for (std::int32_t& s : m_size) s = kDefaultSize;
    // A line longer than the buffer goes on as the next page.
    m_lines.ReadLine(m_pageLine, kPageLineBytes);
    if (m_page == kBuiltInPage) {
        std::strcpy(m_pageLine, kBuiltInPageLine);
        m_size[6] = 17;
        m_size[7] = 23;
    }

    m_fields.SetText(m_pageLine, static_cast<int>(std::strlen(m_pageLine)));
    m_background = m_fields.ReadInt(0);
    m_fields.ReadInt(0);  // read and not used
    for (std::string& line : m_text) {
        line.clear();
        if (m_fields.IsEnd()) continue;
        int length = 0;
        m_fields.IndexOf(',', length);  // no comma: the rest of the line
        std::string copy;
        char c;
        for (int k = 0; k < length; ++k) {
            m_fields.ReadChar(c);
            copy += c;
        }
        m_fields.ReadChar(c);  // the comma
        if (copy.empty() || copy[0] != '-') line = copy;
    }

    ++m_page;
    if (m_lines.IsEnd()) ToEpilogue();
}

void Scene_StaffRoll::Check() {
    ++m_frame;
    if (m_frame >= kPageFrames) {
        m_frame = 0;
        LoadPage();
    }
}

void Scene_StaffRoll::Update() {
    if (GetAsyncKeyState(VK_END) & 0x8000) ToEpilogue();
}

void Scene_StaffRoll::OnDraw(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    // The first page stands on the left half, the second on the right ...
    const int o = (m_page & 1) ? -320 : 0;
    // A huge band number from the file wraps as the game's registers do.
    app.DrawMap(target, o, gameplay::MulAdd32(m_background, 640, 0));

    const int c = m_frame;
    if (c > 220) {
        app.DrawFade(target, 225);
        return;
    }
    if (c <= 40)
        app.DrawFade(target, (40 - c) / 3 * 15);
    else if (c > 180)
        app.DrawFade(target, (c - 180) / 3 * 15);

    for (int i = 0; i < kLines; ++i) {
        const int n = static_cast<int>(m_text[i].size());
        const int s = m_size[i];
        // Centred on x 470 + o by the estimated width n x s / 2.
        const int x = 470 - (n * s) / 4 + o;
        const int y = 130 + 30 * i;
        const char* text = m_text[i].c_str();
        if (c <= 40) {
            // Fly-in: large, dark and turned, settling into place.
            app.DrawText(target, x, y, s + (40 - c) * 4, 6 * c, 6 * c, 3 * c, text, (255 - 6 * c) * 13, 0);
        } else if (c <= 180) {
            app.DrawText(target, x, y, s, 255, 255, 255, text, 0, 0);
        } else {
            const int v = (220 - c) * 6;
            app.DrawText(target, x, y, s + (c - 181) * 4, v, v, v, text, (v - 255) * 13, 0);
        }
    }
}
