// Runs one scene at a time for the main loop, keeps suspended scenes on a
// stack and carries out the requests scenes post to it, at fixed points of
// a frame, through the scene factory.
#pragma once

#include <cstdint>
#include <vector>

class SceneFactory;
class SvScene;
class SvDIB;

class SvSceneManager {
public:
    enum RequestKind { REQ_NONE = 0, REQ_CHANGE = 1, REQ_CALL = 2, REQ_CALLKEEP = 3, REQ_RETURN = 4, REQ_QUIT = 5 };
    static constexpr int kParamCount = 16;
    // A slot holds an integer or the address of a text.
    using Param = std::intptr_t;

    explicit SvSceneManager(SceneFactory* factory);
    virtual ~SvSceneManager();
    SvSceneManager(const SvSceneManager&) = delete;
    SvSceneManager& operator=(const SvSceneManager&) = delete;

    // One scene frame into target (none: logic only). True = quit.
    virtual bool Frame(SvDIB* target);
    virtual bool ChangeSceneNow(int id);
    virtual bool CallSceneNow(int id);
    virtual void ChangeScene(int id);
    virtual void CallScene(int id);
    virtual bool CallSceneKeepNow(int id);
    virtual void ReturnScene();
    virtual void Quit();
    virtual void PushReturnScene(int id);
    virtual SvScene* CreateChildScene(int id);
    virtual int GetSceneId();
    virtual SvScene* GetScene();
    virtual void CreateScene(int id, SvScene* parent);
    virtual bool ProcessRequest();

    Param* GetParams() { return m_params; }

private:
    struct Entry {
        SvScene* scene;
        int id;
    };
    void Post(int kind, int id);
    void DeleteCurrent();

    SceneFactory* m_factory;
    int m_request = REQ_NONE;
    int m_requestId = -1;
    SvScene* m_scene = nullptr;
    int m_sceneId = -1;
    std::vector<Entry> m_stack;
    Param m_params[kParamCount] = {};
};
