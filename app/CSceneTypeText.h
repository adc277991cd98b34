// The typewriter: reveals a text a byte at a time at a fixed number of
// milliseconds per byte, whatever the frame rate. A scene of its own (id
// 23), but mostly embedded in message windows and story scenes, which set
// renderer, speed, colour and rectangle once and hand over one text after
// the other; the message box drives it through Check and OnDraw.
#pragma once

#include <cstdint>
#include <memory>

#include "CScene.h"
#include "platform/Win32.h"

class SvTextFont;

class CSceneTypeText : public CScene {
public:
    CSceneTypeText();
    ~CSceneTypeText() override;

    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;
    // OnResume stays the base's empty one.
    virtual RECT* GetRect();
    virtual void OnTextChanged();
    virtual bool IsFinished();
    // Where a prompt may stand behind the text; (0, 0) here.
    virtual void GetEndPoint(int& x, int& y);

    // Keeps its own zero-terminated copy of the first `length` bytes (a
    // negative length: the whole text); a null text leaves none. One byte
    // shows at once, the rest follow at the speed.
    void SetText(const char* text, int length);
    void SetSpeed(std::uint32_t msPerByte);
    void SetColor(COLORREF colour) { m_color = colour; }
    void SetRect(int left, int top, int right, int bottom);
    // Moves the rectangle's left-top corner to (x, y), keeping its size.
    void SetPos(int x, int y);
    void SetShowAll(BYTE on) { m_showAll = on ? 1 : 0; }
    void SetRenderer(SvTextFont* renderer) { m_renderer = renderer; }

    const char* GetText() const { return m_text.get(); }
    std::uint32_t GetTextLength() const { return m_textLength; }
    std::int32_t GetShown() const { return m_shown; }
    std::uint32_t GetSpeed() const { return m_speed; }
    bool GetShowAll() const { return m_showAll != 0; }
    SvTextFont* GetRenderer() const { return m_renderer; }
    COLORREF GetColor() const { return m_color; }

protected:
    bool HasText() const { return m_text != nullptr; }
    // shown as the unsigned number it is compared as.
    std::uint32_t ShownBytes() const { return static_cast<std::uint32_t>(m_shown); }

    SvTextFont* m_renderer = nullptr;   // not owned
    std::unique_ptr<char[]> m_text;     // own copy, terminated
    std::uint32_t m_textLength = 0;
    COLORREF m_color = 0xFF7F7F;
    RECT m_rect{0, 0, 0, 0};
    BYTE m_showAll = 0;
    std::uint32_t m_speed = 35;
    std::uint32_t m_elapsed = 0;
    std::int32_t m_shown = -1;
    // Escape bytes the renderer consumed in the last drawing: added to the
    // next count, so that shown counts visible bytes (one drawing behind).
    std::int32_t m_escapeBytes = 0;
};
