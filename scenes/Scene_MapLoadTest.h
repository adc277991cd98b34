// Scene 21, the map-load test: shows the layered map "Test.sme" with the chip
// picture "mapchip1.bmp", both from the program folder, and scrolls over it
// with the arrows (Shift twice, Ctrl four times, both eight times as fast).
// Nothing in the game's flow starts it; the factory makes it by its id.
#pragma once

#include <cstdint>

#include "CSMEMap.h"
#include "app/CScene.h"
#include "engine/SvDIB.h"

class Scene_MapLoadTest : public CScene {
public:
    static const char* const kMapFile;
    static const char* const kChipFile;
    // Thrown as message texts by OnInit.
    static const char* const kLoadMapError;
    static const char* const kLoadChipError;

    Scene_MapLoadTest();
    ~Scene_MapLoadTest() override;

    void OnInit() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;

    CSMEMap& GetMap() { return m_map; }
    SvDIB& GetPicture(int index) { return m_pictures[index]; }
    int GetScrollX() const { return m_x; }
    int GetScrollY() const { return m_y; }
    void SetScroll(int x, int y) {
        m_x = x;
        m_y = y;
    }

    // The scroll step of one frame for the held bits of the input mask.
    static void ScrollStep(int held, int& dx, int& dy);

private:
    // Fields in order.
    CSMEMap m_map;
    SvDIB m_pictures[4];  // [1] holds the chips; [0] is not used, [2] and [3] stay empty
    std::int32_t m_x = 0;  // scroll position in map pixels
    std::int32_t m_y = 0;
};
