// Scene 16, the font test: three text samples drawn once into a picture, a
// demonstration text scrolling up through a second picture (redrawn every
// frame), and status lines for the anti-aliasing quality, the draw mode,
// the frame rate and the scroll counter. Keypad 4, 5, 6 set the quality,
// Ctrl holds the scroll, A changes to the prologue text (scene 17). The
// game's flow never starts it; the factory makes it by its id.
#pragma once

#include <cstdint>

#include "FontTestTextBuffer.h"
#include "app/CScene.h"
#include "engine/SvDIB.h"
#include "engine/SvImageLayer.h"
#include "engine/SvLayer.h"

class Scene_FontTest : public CScene {
public:
    static const char* const kDemoText;
    // The counter starts again from 0 after this value.
    static constexpr int kCounterLimit = 1500;

    Scene_FontTest();
    ~Scene_FontTest() override;

    void OnInit() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;

    int GetCounter() const { return m_counter; }
    FontTestTextBuffer& GetTextBuffer() { return m_buffer; }
    SvImageLayer& GetSampleLayer() { return m_sample; }
    SvDIB& GetScrollPicture() { return m_scrollPicture; }

    // The name shown for an anti-aliasing quality ("" for none of 0 to 2).
    static const char* QualityName(int quality);

private:
    std::int32_t m_counter = 0;
    FontTestTextBuffer m_buffer;
    SvImageLayer m_sample;
    SvLayer m_scroll;
    SvDIB m_scrollPicture;
};
