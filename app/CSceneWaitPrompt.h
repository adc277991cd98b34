// The key-wait prompt: a small blinking bar that ends its scene when an
// input of its key mask or a left click arrives. Embedded in message
// windows and story scenes (the message box hands it its own manager
// before starting it), or a scene of its own (id 25).
#pragma once

#include <cstdint>

#include "CScene.h"
#include "platform/Win32.h"

class CSceneWaitPrompt : public CScene {
public:
    CSceneWaitPrompt();
    ~CSceneWaitPrompt() override;

    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;

    void SetPos(int x, int y, int dx, int dy);
    void SetSize(int width, int height);
    void SetPeriod(int frames) { m_period = frames; }
    // Over the packed input state: held bits << 16 | newly pressed bits.
    void SetKeyMask(std::uint32_t mask) { m_keyMask = mask; }
    void SetVisible(BYTE visible) { m_visible = visible; }

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    bool IsBright() const { return m_bright != 0; }
    std::uint32_t GetKeyMask() const { return m_keyMask; }

protected:
    std::int32_t m_x = 0, m_y = 0;
    BYTE m_visible = 1;
    std::int32_t m_dx = 0, m_dy = 0;
    std::uint32_t m_keyMask = 0xFFFF;
    std::int32_t m_period = 34;
    std::int32_t m_counter = 0;
    std::int32_t m_width = 8, m_height = 2;
    BYTE m_bright = 1;
};
