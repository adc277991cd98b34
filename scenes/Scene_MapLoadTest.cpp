/*
 * Steers a view over a map: Update turns the held keys into a step and adds it to m_x and m_y, and
 * OnDraw draws the map from that position. OnInit must have loaded the map and given it the
 * pictures first.
 */
#include "Scene_MapLoadTest.h"

#include "app/CMyApp.h"
#include "app/GamePaths.h"
#include "app/GetMyApp.h"
#include "engine/SvJoyStick.h"

const char* const Scene_MapLoadTest::kMapFile = "Test.sme";
const char* const Scene_MapLoadTest::kChipFile = "mapchip1.bmp";
const char* const Scene_MapLoadTest::kLoadMapError = "Load Map err";
const char* const Scene_MapLoadTest::kLoadChipError = "Load Mapchip DIB err";

Scene_MapLoadTest::Scene_MapLoadTest() = default;

Scene_MapLoadTest::~Scene_MapLoadTest() = default;

void Scene_MapLoadTest::OnInit() {
    CSystemApp& app = GetMyApp();
    app.Log("Scene_MapLoadTest OnInit()...");
    // The two loads report failure differently: the map with a nonzero result, the picture with
    // false.
    if (m_map.Load(ExePath(kMapFile)) != 0) throw kLoadMapError;
    if (!m_pictures[1].Load(ExePath(kChipFile))) throw kLoadChipError;
    // Entry 0 stays empty: cells naming it are holes.
    m_map.SetChipPicture(1, &m_pictures[1]);
    // The map gets the addresses of this scene's own pictures, here two empty ones.
    m_map.SetChipPicture(2, &m_pictures[2]);
    m_map.SetChipPicture(3, &m_pictures[3]);
    m_x = 0;
    m_y = 0;
}

// Opposite arrows cancel out, and the factors multiply: right and up with both buttons held gives
// dx 8, dy -8.
void Scene_MapLoadTest::ScrollStep(int held, int& dx, int& dy) {
    dx = 0;
    dy = 0;
    if (held & SvJoyStick::kLeft) --dx;
    if (held & SvJoyStick::kRight) ++dx;
    if (held & SvJoyStick::kUp) --dy;
    if (held & SvJoyStick::kDown) ++dy;
    // Shift and Ctrl of the input mask.
    int speed = 1;
    if (held & SvJoyStick::kButton3) speed *= 2;
    if (held & SvJoyStick::kButton4) speed *= 4;
    dx *= speed;
    dy *= speed;
}

void Scene_MapLoadTest::Update() {
    // The held keys are in the upper 16 bits of the mask.
    const int held = GetMyApp().GetKeyStick().Update() >> 16;
    int dx, dy;
    ScrollStep(held, dx, dy);
    // The position wraps around at the ends of the 32-bit range, as the map
    // does, instead of overflowing.
    m_x = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_x) + static_cast<std::uint32_t>(dx));
    m_y = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_y) + static_cast<std::uint32_t>(dy));
}

void Scene_MapLoadTest::OnDraw(SvDIB* target) {
    if (!target) return;
    target->ClearRect(0, 0, 0x7fffffff, 0x7fffffff);
    m_map.Draw(target, 0, 0, m_x, m_y, 640, 480);
}
