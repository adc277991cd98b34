// A form: the program's top-level window with a fixed border, a client
// size, a position and a Shift-JIS caption. Closing it (its close box, a
// close request, a termination signal) ends the application when it is the
// main form.
#pragma once

#include <string>
#include <vector>

#include "components/TComponent.h"
#include "platform/Win32.h"

class TCustomControl;

class TForm : public TComponent {
public:
    explicit TForm(TComponent* AOwner = nullptr);
    ~TForm() override;

    HWND Handle() const { return FHandle; }

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    int Left() const;
    int Top() const;
    void SetPosition(int left, int top);
    // The whole window's size (the client area and the drawn border).
    int Width() const;
    int Height() const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    void Show();
    // Closes the form: hides it and, for the main form, ends the
    // application. OnDestroy follows when the form is freed.
    void Close();
    bool Visible() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    // Raise OnCreate and OnDestroy (each once); the application calls them.
    void DoCreate();
    void DoDestroy();

    // Controls placed on the form (not owned; their owner frees them).
    void InsertControl(TCustomControl* control);
    void RemoveControl(TCustomControl* control);

protected:
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND FHandle = nullptr;
    bool FCreated = false;
    bool FDestroyed = false;
    std::vector<TCustomControl*> FControls;
};
