/*
 * Draws the next-page mark in the bright phase only; input and blink timing come from the base
 * class.
 */
#include "CSceneWaitMark.h"

#include "CMyApp.h"
#include "GetMyApp.h"

const char* const CSceneWaitMark::kMark = "▼";

CSceneWaitMark::CSceneWaitMark() = default;

CSceneWaitMark::~CSceneWaitMark() = default;

void CSceneWaitMark::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    if (!m_bright) return;
    GetMyApp().DrawText(target, m_x, m_y, 23, 111, 111, 175, kMark, 0, 0);
}
