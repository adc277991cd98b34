// The selection list (scene id 24): the player picks one of several items,
// each an identifier with a rectangle of the screen, with the keys (up
// previous, down next, left first, right last, A choose) or the mouse
// (hover, click). A menu scene pushes it as a child, adds its items, and
// gets the chosen identifier in slot 0 of the parameter block with
// OnResume(24), after the exit delay.
#pragma once

#include <cstdint>
#include <list>

#include "CScene.h"
#include "engine/SvFrameMouse.h"
#include "platform/Win32.h"

class CMyApp;
class SvDIB;

struct SelectItem {
    std::int32_t id = -1;
    RECT rect{0, 0, 0, 0};
};

class CSceneSelectMap : public CScene {
public:
    using ItemList = std::list<SelectItem>;

    CSceneSelectMap();
    ~CSceneSelectMap() override;

    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;

    // Throws the integer 0 for the identifier -1 (no item may be "none").
    void AddItem(int id, const RECT& rect);
    void SetPictures(SvDIB* normal, SvDIB* highlight, SvDIB* pressed);
    void SetExitDelay(int frames) { m_exitDelay = frames; }
    void SetStartId(int id) { m_startId = id; }

    int GetCurrentId() const { return m_current.id; }
    // The first item with the identifier, or the end of the list.
    ItemList::iterator FindItem(int id);
    // The first item whose rectangle holds the mouse, edges included; the
    // current item when none does.
    SelectItem HitTest();

    bool IsChosen() const { return m_chosen != 0; }

private:
    bool IsCurrent(const SelectItem& item) const;
    bool PressedLook();

    SvDIB* m_normal = nullptr;     // not owned
    SvDIB* m_highlight = nullptr;  // not owned
    SvDIB* m_pressed = nullptr;    // not owned, may stay null
    std::int32_t m_startId = -1;
    BYTE m_firstFrame = 0;
    std::int32_t m_exitDelay = 0;
    BYTE m_chosen = 0;
    SvFrameMouse m_mouse;
    std::int32_t m_lastX = 0, m_lastY = 0;
    ItemList m_items;
    SelectItem m_current;
    // The application the mouse is hooked into, from OnInit on.
    CMyApp* m_hookedIn = nullptr;
};
