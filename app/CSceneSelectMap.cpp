/*
 * Moves a current item through a list by keys or mouse and reports the one chosen. Update turns
 * input into the current item and the chosen flag; Check then counts down the exit delay, stores
 * the identifier and returns to the parent; OnDraw paints from the same state. OnInit resets the
 * start identifier and the exit delay, so both must be set after it. It also hooks the mouse into
 * the application, and the destructor undoes that.
 */
#include "CSceneSelectMap.h"

#include "CMyApp.h"
#include "GetMyApp.h"
#include "engine/SvDIB.h"

#include <iterator>

namespace {
constexpr std::uint32_t kRight = 1, kLeft = 2, kDown = 4, kUp = 8, kA = 16;
// The held bit lies 16 places above the pressed bit of the same key: 0x10 becomes 0x100000.
constexpr std::uint32_t kAHeld = 0x100000;
}  // namespace

CSceneSelectMap::CSceneSelectMap() = default;

CSceneSelectMap::~CSceneSelectMap() {
    // The hook is the address of a member, so it has to be withdrawn before that member is
    // destroyed.
    if (m_hookedIn) m_hookedIn->RemoveMessageHook(&m_mouse);
}

void CSceneSelectMap::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("CSceneSelectMap OnInit()...");
    m_chosen = 0;
    m_startId = -1;
    m_firstFrame = 1;
    m_exitDelay = 0;
    // Stands for no choice, so that a scene ended some other way does not leave an older value to
    // be read as the answer.
    if (GetManager()) GetManager()->GetParams()[0] = -1;
    // Keeps a repeated OnInit on the same object from adding the hook twice.
    if (!m_hookedIn) {
        app.AddMessageHook(&m_mouse);
        m_hookedIn = &app;
    }
}

void CSceneSelectMap::AddItem(int id, const RECT& rect) {
    if (id == -1) throw 0;
    m_items.push_back(SelectItem{id, rect});
}

void CSceneSelectMap::SetPictures(SvDIB* normal, SvDIB* highlight, SvDIB* pressed) {
    m_normal = normal;
    m_highlight = highlight;
    m_pressed = pressed;
}

CSceneSelectMap::ItemList::iterator CSceneSelectMap::FindItem(int id) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->id == id) return it;
    return m_items.end();
}

SelectItem CSceneSelectMap::HitTest() {
    int x = 0, y = 0;
    m_mouse.GetPosition(x, y);
    // Edges belong to the item, so two items meeting at x 100 both hold that column, and the one
    // added first wins.
    for (const SelectItem& item : m_items)
        if (item.rect.left <= x && x <= item.rect.right && item.rect.top <= y && y <= item.rect.bottom) return item;
    // Falling back to the current item means that moving or pressing over empty ground leaves the
    // selection unchanged.
    return m_current;
}

void CSceneSelectMap::Update() {
    // After a choice input is ignored, so the current item stays fixed while the exit delay runs.
    if (m_chosen) return;
    CMyApp& app = GetMyApp();
    if (m_firstFrame) {
        // Keys and mouse edges from before the list opened are used up here.
        m_firstFrame = 0;
        if (m_startId != -1) {
            auto it = FindItem(m_startId);
            if (it != m_items.end()) m_current = *it;
        }
        app.GetKeyStick().Update();
        m_mouse.UpdateFrame();
        // Remembers where the mouse rests. Only a move away from here starts a hit test, so an
        // idle mouse does not override the start item.
        m_mouse.GetPosition(m_lastX, m_lastY);
    }

    const auto packed = static_cast<std::uint32_t>(app.GetKeyStick().Update());
    if (!m_items.empty()) {
        // With items 5, 7, 9 and 7 current, up gives 5, and a further up stays there. When the
        // current item is not in the list, up takes the first item and down the last.
        if (packed & kUp) {
            auto it = FindItem(m_current.id);
            if (it == m_items.end()) m_current = m_items.front();
            else if (it != m_items.begin()) m_current = *std::prev(it);
        }
        if (packed & kDown) {
            auto it = FindItem(m_current.id);
            if (it == m_items.end()) m_current = m_items.back();
            else if (std::next(it) != m_items.end()) m_current = *std::next(it);
        }
        // Right is tested last, so it wins when both keys arrive in the same update.
        if (packed & kLeft) m_current = m_items.front();
        if (packed & kRight) m_current = m_items.back();
    }
    // Without a current item the identifier is -1, so A does nothing then.
    if ((packed & kA) && m_current.id >= 0) {
        m_chosen = 1;
        return;
    }

    m_mouse.UpdateFrame();
    if (m_mouse.LeftPressed()) m_current = HitTest();
    if (m_mouse.LeftReleased()) {
        // Outside every item the hit test is the current item: a click
        // anywhere else chooses it; over another item nothing is chosen.
        if (HitTest().id == m_current.id && m_current.id >= 0) m_chosen = 1;
    }
    int x = 0, y = 0;
    m_mouse.GetPosition(x, y);
    if (x != m_lastX || y != m_lastY) {
        m_lastX = x;
        m_lastY = y;
        const bool aHeld = (static_cast<std::uint32_t>(app.GetKeyStick().GetPacked()) & kAHeld) != 0;
        // The current item stays put while the button or A is held, so pressing on one item and
        // releasing over another chooses neither.
        if (!m_mouse.IsLeftDown() && !aHeld) m_current = HitTest();
    }
}

void CSceneSelectMap::Check() {
    if (GetParent()) GetParent()->Check();
    if (!m_chosen) return;
    // Counted down before the test: a delay of 3 exits in the third Check, and 0 or 1 in the
    // first.
    --m_exitDelay;
    if (m_exitDelay <= 0) {
        GetMyApp().Log("CSceneSelectMap Exit().");
        // Stored before the return, so that the value is in place when the parent resumes.
        if (GetManager()) GetManager()->GetParams()[0] = m_current.id;
        ReturnScene();
    }
}

bool CSceneSelectMap::IsCurrent(const SelectItem& item) const {
    // The current item is a copy: the item it was copied from has the same
    // identifier and rectangle.
    const RECT& a = item.rect;
    const RECT& b = m_current.rect;
    return item.id == m_current.id && a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool CSceneSelectMap::PressedLook() {
    if (m_chosen) return true;
    const bool aHeld = (static_cast<std::uint32_t>(GetMyApp().GetKeyStick().GetPacked()) & kAHeld) != 0;
    // Over empty ground the hit test gives the current item, so holding the button there shows the
    // pressed look too.
    return (m_mouse.IsLeftDown() || aHeld) && HitTest().id == m_current.id;
}

void CSceneSelectMap::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    else if (m_normal) m_normal->DrawTo(target, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    if (!m_normal || !m_highlight) return;
    // Without a pressed picture the highlight serves for both looks.
    const bool pressed = m_pressed && PressedLook();
    for (const SelectItem& item : m_items) {
        SvDIB* picture = m_normal;
        if (IsCurrent(item)) picture = pressed ? m_pressed : m_highlight;
        const RECT& r = item.rect;
        // The item's rectangle gives both the place and the part of the picture, so the pictures
        // must be laid out like the screen.
        picture->DrawTo(target, r.left, r.top, r.left, r.top, r.right, r.bottom);
    }
}
