// Scene 13, the staff roll after the ending text: the credits of edscr.dat,
// one page a line, over the chip map of realm 9 under its own tune, at 16
// frames a second. Each page lasts 240 frames: its lines fly in large,
// turned and dark over a darkening map, stand still, and fly out again.
// Pages alternate between the left and the right half of the screen; the
// fourth page is the built-in program credit. The End key, or the last line
// of the file, leads to the epilogue (scene 14).
//
// A page line: background row band, a number not used, then up to twelve
// text fields, comma-separated. A field starting with "-", and every field
// missing at the end, is an empty line.
#pragma once

#include <cstdint>
#include <string>

#include "app/CScene.h"
#include "engine/SvFileReader.h"
#include "engine/SvTextReader.h"

class Scene_StaffRoll : public CScene {
public:
    static constexpr int kPageFrames = 240;
    static constexpr int kFrameRate = 16;
    static constexpr int kRealm = 9;
    static constexpr int kLines = 12;
    static constexpr int kPageLineBytes = 8192;  // a line and its terminator
    static constexpr int kDefaultSize = 28;
    static constexpr int kBuiltInPage = 3;
    static const char* const kMusic;
    static const char* const kPages;
    static const char* const kBuiltInPageLine;

    Scene_StaffRoll();
    // Gives back the frame rate OnInit found, however the scene ends.
    ~Scene_StaffRoll() override;

    // Throws "Load Realm failed" when realm 9's chip map is missing. Without
    // edscr.dat there are no pages: the epilogue follows at once.
    void OnInit() override;
    void Check() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;

    // Reads the next page line; after the file's last line the epilogue is
    // requested, so that line is never shown.
    void LoadPage();

    int GetFrame() const { return m_frame; }
    int GetPage() const { return m_page; }
    int GetBackground() const { return m_background; }
    const std::string& GetLine(int i) const { return m_text[i]; }
    int GetSize(int i) const { return m_size[i]; }

private:
    void ToEpilogue();

    // Fields in order.
    std::int32_t m_frame = 0;       // within the page, 0 to 239
    std::int32_t m_page = 0;        // pages loaded so far
    std::int32_t m_background = 0;  // row band of the map: its top at background x 640
    int m_previousFps = 0;
    SvFileReader m_file;
    SvTextReader m_lines;   // page lines of the file
    SvTextReader m_fields;  // fields of the current page line
    char m_pageLine[kPageLineBytes] = {};
    std::string m_text[kLines];
    std::int32_t m_size[kLines];
    // The kept rate has not been given back yet.
    bool m_rateKept = false;
};
