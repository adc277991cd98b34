#include "CMySceneFactory.h"

#include <new>

#include "platform/window/Dialog.h"

namespace {
CMySceneFactory::Constructor g_table[SCENE_COUNT] = {};
}

void CMySceneFactory::Register(int id, Constructor ctor) {
    if (static_cast<unsigned>(id) < SCENE_COUNT) g_table[id] = ctor;
}

CMySceneFactory::Constructor CMySceneFactory::Registered(int id) {
    return static_cast<unsigned>(id) < SCENE_COUNT ? g_table[id] : nullptr;
}

void CMySceneFactory::ClearRegistrations() {
    for (auto& c : g_table) c = nullptr;
}

CScene* CMySceneFactory::CreateScene(int id) {
    CScene* scene = nullptr;
    // Compared unsigned: negative identifiers select nothing.
    if (static_cast<unsigned>(id) < SCENE_COUNT && g_table[id]) {
        try {
            scene = g_table[id]();
        } catch (const std::bad_alloc&) {
            scene = nullptr;
        }
    }
    if (!scene) MessageBoxA(nullptr, "CMySceneFactory::CreateScene シーン未定義", nullptr, MB_OK);
    return scene;
}
