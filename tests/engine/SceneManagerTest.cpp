// The scene manager driven through a recording factory: scenes (on the
// engine's scene interface alone) log what is called on them and post
// requests from scripted methods.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SceneFactory.h"
#include "engine/SvScene.h"
#include "engine/SvSceneManager.h"

namespace {

// One log is shared by a test's factory and its scenes. The serial numbers objects in order of
// construction, so "1#1" and "1#3" tell the first object of scene 1 from another built later for
// the same id.
struct Log {
    std::vector<std::string> lines;
    int serial = 0;
};

class RecScene;
// What a scene of a given id does in a given method: act on the manager.
using Action = std::function<void(RecScene&)>;
struct Script {
    std::map<std::string, Action> actions;  // key: "<id>.<Method>"
};

class RecScene : public SvScene {
public:
    RecScene(int id, Log& log, Script& script) : m_id(id), m_log(log), m_script(script), m_obj(++log.serial) {
        Rec("ctor");
    }
    ~RecScene() override { Rec("dtor"); }
    void OnInit() override { Call("OnInit"); }
    void Check() override { Call("Check"); }
    void Update() override { Call("Update"); }
    void OnDraw(SvDIB*) override { Call("OnDraw"); }
    void OnResume(int ended) override { Call("OnResume(" + std::to_string(ended) + ")"); }
    void SetManager(SvSceneManager* manager) override { m_manager = manager; }
    void SetParent(SvScene* parent) override { m_parent = parent; }

    SvSceneManager* GetManager() const { return m_manager; }
    SvScene* GetParent() const { return m_parent; }
    void ReturnScene() { m_manager->ReturnScene(); }

    int m_id;

private:
    void Rec(const std::string& what) {
        m_log.lines.push_back(std::to_string(m_id) + "#" + std::to_string(m_obj) + " " + what);
    }
    // The line is logged before the action runs, so what the action sets off comes after it: with
    // Keep(2) in scene 1's Check, "2#2 ctor" follows "1#1 Check".
    void Call(const std::string& method) {
        Rec(method);
        auto key = std::to_string(m_id) + "." + method;
        auto it = m_script.actions.find(key);
        if (it != m_script.actions.end()) {
            // Erasing destroys the stored function, so a copy is run. Because the entry is then
            // gone, a caller rebuilt as 1#3 passes its Check without posting the call again.
            Action a = it->second;
            m_script.actions.erase(it);  // each scripted action runs once
            a(*this);
        }
    }
    Log& m_log;
    Script& m_script;
    int m_obj;
    SvSceneManager* m_manager = nullptr;
    SvScene* m_parent = nullptr;
};

class RecFactory : public SceneFactory {
public:
    RecFactory(Log& log, Script& script) : m_log(log), m_script(script) {}
    SvScene* CreateScene(int id) override {
        // The presence of a key in unknown refuses the id; the bool stored with it is not read.
        if (id < 0 || id >= 40 || unknown.count(id)) return nullptr;  // 40 and up: unknown
        // The factory keeps no pointer: the manager owns the scene, and its deletes show up as
        // "dtor" lines.
        return new RecScene(id, m_log, m_script);
    }
    std::map<int, bool> unknown;

private:
    Log& m_log;
    Script& m_script;
};

// Non-null so that Frame draws, but no object lies behind it; RecScene::OnDraw leaves its argument
// alone.
SvDIB* const kTarget = reinterpret_cast<SvDIB*>(0x1000);

// Posts a request that takes effect in the next frame, so the scene that asks outlives the method
// it is in. The id is captured by value because the action runs after this function has returned.
Action Change(int id) {
    return [id](RecScene& s) { s.GetManager()->ChangeScene(id); };
}
Action Call(int id) {
    return [id](RecScene& s) { s.GetManager()->CallScene(id); };
}
// Unlike Change and Call, this builds the child at once, inside the running method, and leaves the
// caller alive beneath it.
Action Keep(int id) {
    return [id](RecScene& s) { s.GetManager()->CallSceneKeepNow(id); };
}
Action Return() {
    return [](RecScene& s) { s.ReturnScene(); };
}

struct Case {
    const char* name;
    std::vector<std::pair<std::string, Action>> script;
    int frames;                          // frames run after ChangeSceneNow(1)
    std::vector<std::string> expected;   // the whole log, after construction
    bool quits;                          // some frame returned true
    int finalId;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SceneManagerTable : public ::testing::TestWithParam<Case> {};

TEST_P(SceneManagerTable, RunsAsLogged) {
    const Case& c = GetParam();
    Log log;
    Script script;
    for (auto& [k, a] : c.script) script.actions[k] = a;
    RecFactory factory(log, script);
    bool quit = false;
    int finalId = -2;
    {
        // The inner block ends the manager's life before the comparison, so scenes that its
        // destructor deletes are logged after "--end".
        SvSceneManager mgr(&factory);
        quit = mgr.ChangeSceneNow(1);
        for (int i = 0; i < c.frames && !quit; ++i) quit = mgr.Frame(kTarget);
        finalId = mgr.GetSceneId();
        log.lines.push_back("--end");
    }
    EXPECT_EQ(c.quits, quit);
    EXPECT_EQ(c.finalId, finalId);
    EXPECT_EQ(c.expected, log.lines);
}

// A posted request ends the frame for the old scene, and the change follows in the next frame.
// With one frame and a request in Update, scene 1 is therefore still current at "--end" and its id
// is the final one. Object numbers tell the two kinds of call apart: a plain call deletes the
// caller and later builds it anew as 1#3, while call and keep resumes 1#1.
const Case kCases[] = {
    {"plain frames", {}, 2,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 Update", "1#1 OnDraw", "1#1 Check", "1#1 Update", "1#1 OnDraw", "--end",
      "1#1 dtor"},
     false, 1},
    {"request in Check suppresses Update and OnDraw", {{"1.Check", Change(2)}}, 2,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "2#2 ctor", "2#2 OnInit", "2#2 Check", "2#2 Update", "2#2 OnDraw",
      "--end", "2#2 dtor"},
     false, 2},
    {"request in Update suppresses OnDraw", {{"1.Update", Change(2)}}, 1,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 Update", "--end", "1#1 dtor"}, false, 1},
    {"later deferred request wins",
     {{"1.Check", [](RecScene& s) {
           // Scene 2 is never built: scene 3 gets object number 2, the next one after scene 1.
           s.GetManager()->ChangeScene(2);
           s.GetManager()->ChangeScene(3);
       }}},
     2,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "3#2 ctor", "3#2 OnInit", "3#2 Check", "3#2 Update", "3#2 OnDraw",
      "--end", "3#2 dtor"},
     false, 3},
    {"call then return rebuilds the caller", {{"1.Check", Call(2)}, {"2.Check", Return()}}, 3,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "2#2 ctor", "2#2 OnInit", "2#2 Check", "2#2 dtor", "1#3 ctor",
      "1#3 OnInit", "1#3 OnResume(2)", "1#3 Check", "1#3 Update", "1#3 OnDraw", "--end", "1#3 dtor"},
     false, 1},
    {"call and keep keeps the same object", {{"1.Check", Keep(2)}, {"2.Update", Return()}}, 2,
     // The frame goes on with the new current scene: the child's Update.
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "2#2 ctor", "2#2 OnInit", "2#2 Update", "2#2 dtor", "1#1 OnResume(2)",
      "1#1 Check", "1#1 Update", "1#1 OnDraw", "--end", "1#1 dtor"},
     false, 1},
    {"OnInit that posts runs before Check", {{"1.OnInit", Change(2)}}, 1,
     {"1#1 ctor", "1#1 OnInit", "1#1 dtor", "2#2 ctor", "2#2 OnInit", "2#2 Check", "2#2 Update", "2#2 OnDraw", "--end",
      "2#2 dtor"},
     false, 2},
    {"return from the only scene quits", {{"1.Check", Return()}}, 3,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "--end"}, true, -1},
    {"quit request", {{"1.Update", [](RecScene& s) { s.GetManager()->Quit(); }}}, 3,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 Update", "--end", "1#1 dtor"}, true, 1},
    {"return onto {none,-1} quits",
     {{"1.Check", [](RecScene& s) {
           // The pushed -1 becomes the place to return to, so the return finds no scene there and
           // quits.
           s.GetManager()->PushReturnScene(-1);
           s.ReturnScene();
       }}},
     3, {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "--end"}, true, -1},
    {"PushReturnScene builds that scene with OnInit then OnResume",
     {{"1.Check", [](RecScene& s) {
           // Scene 5 never called scene 1, yet it is given OnResume(1): the argument is the id of
           // the scene that ended.
           s.GetManager()->PushReturnScene(5);
           s.ReturnScene();
       }}},
     2,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "5#2 ctor", "5#2 OnInit", "5#2 OnResume(1)", "5#2 Check",
      "5#2 Update", "5#2 OnDraw", "--end", "5#2 dtor"},
     false, 5},
    {"ChangeScene(-1) leaves no scene", {{"1.Check", Change(-1)}}, 3,
     {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "--end"}, false, -1},
    {"factory returns none", {{"1.Check", Change(45)}}, 3, {"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 dtor", "--end"},
     false, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneManagerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "plain frames" becomes "plain_frames". The names of two rows must
                             // still differ after the replacement.
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(SceneManager, FactoryNoneThenFramesDoNothingAndIdIsMinusOne) {
    Log log;
    Script script;
    RecFactory factory(log, script);
    factory.unknown[7] = true;
    SvSceneManager mgr(&factory);
    // False means that no quit is reported, not that a scene was made: an id the factory refuses
    // does not end the program.
    EXPECT_FALSE(mgr.ChangeSceneNow(7));
    EXPECT_EQ(nullptr, mgr.GetScene());
    EXPECT_EQ(-1, mgr.GetSceneId());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(mgr.Frame(kTarget));
    EXPECT_TRUE(log.lines.empty());
}

TEST(SceneManager, LogicOnlyFrameDoesNotDraw) {
    Log log;
    Script script;
    RecFactory factory(log, script);
    // Declared after the log and the factory, so it is destroyed before them: the scenes it
    // deletes still write to the log.
    SvSceneManager mgr(&factory);
    mgr.ChangeSceneNow(1);
    mgr.Frame(nullptr);
    EXPECT_EQ((std::vector<std::string>{"1#1 ctor", "1#1 OnInit", "1#1 Check", "1#1 Update"}), log.lines);
}

TEST(SceneManager, CreateChildSceneReturnsChildWithParent) {
    Log log;
    Script script;
    RecFactory factory(log, script);
    SvSceneManager mgr(&factory);
    mgr.ChangeSceneNow(1);
    // Fetched first, because CreateChildScene makes the child the current scene.
    SvScene* parent = mgr.GetScene();
    auto* child = dynamic_cast<RecScene*>(mgr.CreateChildScene(4));
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(child, mgr.GetScene());
    EXPECT_EQ(parent, child->GetParent());
    EXPECT_EQ(&mgr, child->GetManager());
    EXPECT_EQ(4, mgr.GetSceneId());
    factory.unknown[6] = true;
    EXPECT_EQ(nullptr, mgr.CreateChildScene(6));
}

TEST(SceneManager, ParameterBlockStartsZeroAndHoldsPointers) {
    SvSceneManager mgr(nullptr);
    for (int i = 0; i < SvSceneManager::kParamCount; ++i) EXPECT_EQ(0, mgr.GetParams()[i]);
    static const char text[] = "SCRIPT_A";
    // Param has to be wide enough to hold a pointer; with a narrower integer type this cast would
    // not compile.
    mgr.GetParams()[0] = reinterpret_cast<SvSceneManager::Param>(text);
    EXPECT_EQ(text, reinterpret_cast<const char*>(mgr.GetParams()[0]));
}

TEST(SceneManager, ExceptionFromCheckPropagatesAndDestructorDeletesInOrder) {
    Log log;
    Script script;
    script.actions["3.Check"] = [](RecScene&) { throw std::runtime_error("boom"); };
    // Each kept child becomes the current scene, so the three frames run the Check of scene 1,
    // then 2, then 3, whose action throws.
    script.actions["1.Check"] = Keep(2);
    script.actions["2.Check"] = Keep(3);
    RecFactory factory(log, script);
    {
        SvSceneManager mgr(&factory);
        mgr.ChangeSceneNow(1);
        mgr.Frame(kTarget);  // 1 keeps 2 over it
        mgr.Frame(kTarget);  // 2 keeps 3 over it
        EXPECT_THROW(mgr.Frame(kTarget), std::runtime_error);
        // Drops the lines of the frames, so that what remains is the destructor's order: the
        // newest scene first, then those kept beneath it.
        log.lines.clear();
    }
    EXPECT_EQ((std::vector<std::string>{"3#3 dtor", "2#2 dtor", "1#1 dtor"}), log.lines);
}

}  // namespace
