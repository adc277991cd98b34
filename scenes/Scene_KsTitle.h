// Scene 0, the maker logo: picture A fades in while the logo rises a few
// pixels, then picture B lights up over it, then both fade out, and the
// scene returns to the scene below it. Positions are kept in tenths of a
// pixel; the frame is paced by the frame timer's 20 ms wait.
#pragma once

#include <cstdint>

#include "app/CScene.h"
#include "engine/SvDIB.h"

class Scene_KsTitle : public CScene {
public:
    static constexpr int kStartX = 1600;
    static constexpr int kStartY = 2100;
    static constexpr int kEndPhase = 96;
    static constexpr std::uint32_t kFrameMs = 20;
    // Both lie in the program folder (not in the material folder).
    static const char* const kPictureA;
    static const char* const kPictureB;

    Scene_KsTitle();
    ~Scene_KsTitle() override;

    void OnInit() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;

    SvDIB& GetPictureA() { return m_pictureA; }
    SvDIB& GetPictureB() { return m_pictureB; }
    int GetPhase() const { return m_phase; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }

private:
    // Fields in order.
    SvDIB m_pictureA;
    SvDIB m_pictureB;
    std::int32_t m_phase = 0;  // 0 while fading in
    int m_x = kStartX;
    int m_y = kStartY;
};
