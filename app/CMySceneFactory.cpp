#include "CMySceneFactory.h"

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
    // A constructor registered through Make gives none when memory is short;
    // what a scene's own constructor throws goes on to the caller.
    if (static_cast<unsigned>(id) < SCENE_COUNT && g_table[id]) scene = g_table[id]();
    if (!scene) MessageBoxA(nullptr, "CMySceneFactory::CreateScene シーン未定義", nullptr, MB_OK);
    return scene;
}
