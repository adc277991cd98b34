// The scene base's shared draw bodies and its links as the scene manager
// sets them, and the game's scene factory.
#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <vector>

#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "engine/SvSceneManager.h"
#include "support/DialogRecorder.h"

namespace {

SvDIB* const kTarget = reinterpret_cast<SvDIB*>(0x1000);

// The scene-9/10 overlay's shared draw body.
class DrawLog : public CScene {
public:
    explicit DrawLog(std::vector<SvDIB*>& seen) : m_seen(seen) {}
    void OnDraw(SvDIB* t) override { m_seen.push_back(t); }
    std::vector<SvDIB*>& m_seen;
};
class Overlay : public CScene {
public:
    void OnDraw(SvDIB* t) override { DrawParent(t); }
};

TEST(Scene, DrawParentDrawsExactlyTheParent) {
    std::vector<SvDIB*> seen;
    DrawLog parent(seen);
    Overlay overlay;
    overlay.OnDraw(kTarget);
    EXPECT_TRUE(seen.empty());
    overlay.SetParent(&parent);
    overlay.OnDraw(kTarget);
    EXPECT_EQ(std::vector<SvDIB*>{kTarget}, seen);
}

class Dummy : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

TEST(Factory, UnknownIdsShowOneBoxAndMakeNothing) {
    testsupport::DialogRecorder boxes;
    CMySceneFactory::ClearRegistrations();
    CMySceneFactory factory;
    for (int id : {27, -1, INT_MIN, 5}) {
        boxes.Clear();
        EXPECT_EQ(nullptr, factory.CreateScene(id)) << id;
        ASSERT_EQ(1u, boxes.Boxes().size()) << id;
        EXPECT_EQ("CMySceneFactory::CreateScene シーン未定義", boxes.Boxes()[0].text);
        EXPECT_EQ("エラー", boxes.Boxes()[0].caption);
        EXPECT_EQ(MB_OK, boxes.Boxes()[0].flags);
    }
    CMySceneFactory::Register(5, []() -> CScene* { return new Dummy; });
    boxes.Clear();
    CScene* s = factory.CreateScene(5);
    EXPECT_NE(nullptr, s);
    EXPECT_EQ(nullptr, s->GetManager());
    EXPECT_TRUE(boxes.Boxes().empty());
    delete s;
    CMySceneFactory::ClearRegistrations();
}

// A scene whose constructor runs out of memory for its own members.
class GreedyScene : public Dummy {
public:
    GreedyScene() { throw std::bad_alloc(); }
};

// A scene for which no memory can be had at all.
class NoRoomScene : public Dummy {
public:
    static void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
};

TEST(Factory, AConstructorsExceptionPassesOnAndNoMemoryMakesNothing) {
    testsupport::DialogRecorder boxes;
    CMySceneFactory::ClearRegistrations();
    CMySceneFactory factory;
    CMySceneFactory::Register(5, &CMySceneFactory::Make<GreedyScene>);
    EXPECT_THROW(factory.CreateScene(5), std::bad_alloc);
    EXPECT_TRUE(boxes.Boxes().empty());

    CMySceneFactory::Register(5, &CMySceneFactory::Make<NoRoomScene>);
    EXPECT_EQ(nullptr, factory.CreateScene(5));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("CMySceneFactory::CreateScene シーン未定義", boxes.Boxes()[0].text);
    CMySceneFactory::ClearRegistrations();
}


// A scene of the game started with call-and-keep gets its caller as its
// parent and the manager as its manager.
TEST(Scene, TheManagerLinksAChildToItsCaller) {
    CMySceneFactory::ClearRegistrations();
    CMySceneFactory::Register(5, []() -> CScene* { return new Dummy; });
    CMySceneFactory::Register(6, []() -> CScene* { return new Dummy; });
    CMySceneFactory factory;
    {
        SvSceneManager mgr(&factory);
        mgr.ChangeSceneNow(5);
        auto* caller = dynamic_cast<CScene*>(mgr.GetScene());
        ASSERT_NE(nullptr, caller);
        EXPECT_EQ(nullptr, caller->GetParent());
        auto* child = dynamic_cast<CScene*>(mgr.CreateChildScene(6));
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(caller, child->GetParent());
        EXPECT_EQ(&mgr, child->GetManager());
    }
    CMySceneFactory::ClearRegistrations();
}

}  // namespace
