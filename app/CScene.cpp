/*
 * Gives scenes shared drawing helpers that do nothing without a parent or target.
 */
#include "CScene.h"

#include "engine/SvDIB.h"

CScene::~CScene() = default;

void CScene::DrawParent(SvDIB* target) {
    if (m_parent) m_parent->OnDraw(target);
}

void CScene::ClearTarget(SvDIB* target) {
    if (target) target->ClearRect(0, 0, target->GetWidth(), target->GetHeight());
}
