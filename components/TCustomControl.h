// A control drawn by its own code on a form. Controls have no system
// window of their own here: a control is a rectangle of its form's client
// area, it draws into the form's window DC at its position, and its Paint
// runs when the form is painted.
#pragma once

#include "components/TComponent.h"
#include "platform/Win32.h"

class TForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A colour as red + green x 256 + blue x 65536.
using TColor = int;

class TCustomControl : public TComponent {
public:
    explicit TCustomControl(TComponent* AOwner = nullptr);
    ~TCustomControl() override;

    TForm* Parent() const { return FParent; }
    void SetParent(TForm* parent);
    // The form's window (nullptr without a parent).
    HWND Handle() const;

    // The position on the form's client area; with alClient the whole
    // client area.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetBounds(int left, int top, int width, int height);

    TAlign Align = alNone;
    TColor Color = 0xFFFFFF;
    int Cursor = 0;

    // Draws the control; called when its form is painted.
    virtual void Paint() {}
    // Asks for a repaint of the form.
    void Invalidate();

private:
    friend class TForm;
    TForm* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
};
