/*
 * Owns the running scene and a stack of scenes to return to, and switches between them on request.
 * One request is held at a time, and a later post replaces it. Frame carries it out before calling
 * the scene, so a scene that posts one can finish its method first. ProcessRequest deletes, keeps
 * or recreates scenes and answers true to quit.
 */
#include "SvSceneManager.h"

#include "SceneFactory.h"
#include "SvScene.h"

SvSceneManager::SvSceneManager(SceneFactory* factory) : m_factory(factory) {
    // Room for deep call chains without allocating during frames.
    m_stack.reserve(32);
}

SvSceneManager::~SvSceneManager() {
    DeleteCurrent();
    // From the top down, so that a child goes before the kept scene below it that it is linked to.
    while (!m_stack.empty()) {
        SvScene* s = m_stack.back().scene;
        m_stack.pop_back();
        delete s;
    }
}

void SvSceneManager::DeleteCurrent() {
    SvScene* s = m_scene;
    m_scene = nullptr;
    // Without a current scene the id reads -1, so the main loop never takes
    // a deleted overlay for a running one.
    m_sceneId = -1;
    delete s;
}

void SvSceneManager::Post(int kind, int id) {
    m_request = kind;
    m_requestId = id;
}

void SvSceneManager::ChangeScene(int id) { Post(REQ_CHANGE, id); }
void SvSceneManager::CallScene(int id) { Post(REQ_CALL, id); }
void SvSceneManager::ReturnScene() { m_request = REQ_RETURN; }
void SvSceneManager::Quit() { m_request = REQ_QUIT; }

// Unlike ChangeScene, this deletes the current scene before returning, so a scene that calls it
// must not touch itself afterwards.
bool SvSceneManager::ChangeSceneNow(int id) {
    Post(REQ_CHANGE, id);
    return ProcessRequest();
}

bool SvSceneManager::CallSceneNow(int id) {
    Post(REQ_CALL, id);
    return ProcessRequest();
}

bool SvSceneManager::CallSceneKeepNow(int id) {
    Post(REQ_CALLKEEP, id);
    return ProcessRequest();
}

SvScene* SvSceneManager::CreateChildScene(int id) {
    // The child's OnInit may post a request of its own, so the scene returned can be a different
    // one, or null.
    CallSceneKeepNow(id);
    return m_scene;
}

void SvSceneManager::PushReturnScene(int id) { m_stack.push_back(Entry{nullptr, id}); }

int SvSceneManager::GetSceneId() { return m_sceneId; }
SvScene* SvSceneManager::GetScene() { return m_scene; }

void SvSceneManager::CreateScene(int id, SvScene* parent) {
    if (id == -1) return;
    m_scene = m_factory ? m_factory->CreateScene(id) : nullptr;
    if (!m_scene) {
        m_sceneId = -1;
        return;
    }
    m_scene->SetManager(this);
    m_scene->SetParent(parent);
    m_sceneId = id;
    m_scene->OnInit();
}

bool SvSceneManager::ProcessRequest() {
    while (m_request != REQ_NONE) {
        int kind = m_request;
        // Cleared before the work, so that a request posted by OnInit or OnResume survives and the
        // loop runs it too.
        m_request = REQ_NONE;
        switch (kind) {
        case REQ_CHANGE:
            DeleteCurrent();
            CreateScene(m_requestId, nullptr);
            break;
        case REQ_CALL: {
            int callerId = m_sceneId;
            DeleteCurrent();
            // Only the id is kept. When scene 5 calls scene 9, the return deletes 9, makes a new 5
            // and gives it OnResume(9).
            m_stack.push_back(Entry{nullptr, callerId});
            CreateScene(m_requestId, nullptr);
            break;
        }
        case REQ_CALLKEEP: {
            SvScene* caller = m_scene;
            m_stack.push_back(Entry{caller, m_sceneId});
            // The caller now belongs to its stack entry.
            m_scene = nullptr;
            m_sceneId = -1;
            CreateScene(m_requestId, caller);
            break;
        }
        case REQ_RETURN: {
            int endedId = m_sceneId;
            DeleteCurrent();
            if (m_stack.empty()) return true;
            Entry e = m_stack.back();
            m_stack.pop_back();
            if (e.scene) {
                m_scene = e.scene;
                m_sceneId = e.id;
                m_scene->OnResume(endedId);
            } else if (e.id == -1) {
                // The entry was pushed with no scene running, so returning to it quits, as with an
                // empty stack.
                return true;
            } else {
                CreateScene(e.id, nullptr);
                if (m_scene) m_scene->OnResume(endedId);
            }
            break;
        }
        case REQ_QUIT: return true;
        default: break;
        }
    }
    return false;
}

bool SvSceneManager::Frame(SvDIB* target) {
    if (ProcessRequest()) return true;
    if (!m_scene) return false;
    m_scene->Check();
    // The request waits for the next Frame; until then the scene is neither updated nor drawn.
    if (m_request != REQ_NONE) return false;
    m_scene->Update();
    if (target && m_request == REQ_NONE) m_scene->OnDraw(target);
    return false;
}
