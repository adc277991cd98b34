#include "CScene.h"

CScene::~CScene() = default;

void CScene::DrawParent(SvDIB* target) {
    if (m_parent) m_parent->OnDraw(target);
}
