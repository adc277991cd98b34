/*
 * Keeps a control and its form linked from both ends: the control holds the form pointer, and the
 * form's list, which painting walks, holds the control. SetParent changes both ends together.
 */
#include "components/TCustomControl.h"

#include "components/TForm.h"
#include "platform/window/Window.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TComponent(AOwner) {
    if (auto* form = dynamic_cast<TForm*>(AOwner)) SetParent(form);
}

TCustomControl::~TCustomControl() {
    // Leaves the form's list first, or the next paint would call a freed control.
    if (FParent) FParent->RemoveControl(this);
}

void TCustomControl::SetParent(TForm* parent) {
    if (FParent == parent) return;
    // Unlinked from the old form before the pointer changes, so a control is in one form's list at
    // most.
    if (FParent) FParent->RemoveControl(this);
    FParent = parent;
    if (FParent) FParent->InsertControl(this);
}

HWND TCustomControl::Handle() const { return FParent ? FParent->Handle() : nullptr; }

int TCustomControl::Left() const { return Align == alClient ? 0 : FLeft; }
int TCustomControl::Top() const { return Align == alClient ? 0 : FTop; }
int TCustomControl::Width() const { return Align == alClient && FParent ? FParent->ClientWidth() : FWidth; }
int TCustomControl::Height() const { return Align == alClient && FParent ? FParent->ClientHeight() : FHeight; }

void TCustomControl::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

void TCustomControl::Invalidate() {
    if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}
