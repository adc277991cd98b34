/*
 * Wraps one system window as a form and routes its messages back into the object. The constructor
 * creates the window and stores the object pointer in its user data; FormProc reads it there and
 * hands the message to the virtual WndProc inside TApplication::Guard. Painting walks the attached
 * controls in list order. Closing only hides the window; the destructor destroys it.
 */
#include "components/TForm.h"

#include <algorithm>

#include "components/TApplication.h"
#include "components/TCustomControl.h"
#include "platform/window/AppState.h"
#include "platform/window/Window.h"
#include "platform/window/WindowDC.h"

namespace {

constexpr const char* kFormClass = "TForm";

// Registered with every form: a second registration fails harmlessly, and
// the class is there again after the window layer was reset.
void RegisterFormClass(WNDPROC proc) {
    WNDCLASSEXA wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = kFormClass;
    RegisterClassExA(&wc);
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {
    RegisterFormClass(&TForm::FormProc);
    // A fixed border with the system menu only: no sizing, no maximising.
    FHandle = CreateWindowExA(0, kFormClass, "", WS_CAPTION | WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                              nullptr);
    // Messages sent during CreateWindowExA arrive before this pointer is set, so FormProc gives
    // them to DefWindowProc.
    if (FHandle) SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TForm::~TForm() {
    // OnDestroy runs while the window and the controls' links still exist.
    DoDestroy();
    // The base destructor frees owned controls after FControls is gone; with no parent pointer
    // they do not call RemoveControl on it.
    for (TCustomControl* control : FControls) control->FParent = nullptr;
    if (FHandle) {
        // Detached first, so messages sent by DestroyWindow no longer reach an object that is
        // being destroyed.
        SetWindowLongPtr(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

void TForm::DoCreate() {
    if (FCreated) return;
    // Set before the handler runs, so a nested call returns at once.
    FCreated = true;
    if (OnCreate) OnCreate(this);
}

void TForm::DoDestroy() {
    // A form whose OnCreate step never ran raises no OnDestroy either.
    if (FDestroyed || !FCreated) return;
    FDestroyed = true;
    if (OnDestroy) TApplication::Guard([this] { OnDestroy(this); });
}

int TForm::ClientWidth() const {
    RECT r{};
    if (FHandle) GetClientRect(FHandle, &r);
    return r.right - r.left;
}

int TForm::ClientHeight() const {
    RECT r{};
    if (FHandle) GetClientRect(FHandle, &r);
    return r.bottom - r.top;
}

void TForm::SetClientSize(int width, int height) {
    if (!FHandle) return;
    RECT r{0, 0, width, height};
    // Grows the client rectangle to the outer one, so left and top turn negative. With a 3 pixel
    // frame and a 20 pixel caption, 0, 0, 640, 480 becomes -3, -23, 643, 483, and the differences
    // below give 646 x 506.
    AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, GetMenu(FHandle) != nullptr, 0);
    SetWindowPos(FHandle, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

int TForm::Left() const {
    RECT r{};
    if (FHandle) GetWindowRect(FHandle, &r);
    return r.left;
}

int TForm::Top() const {
    RECT r{};
    if (FHandle) GetWindowRect(FHandle, &r);
    return r.top;
}

void TForm::SetPosition(int left, int top) {
    if (FHandle) SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

int TForm::Width() const {
    RECT r{};
    if (FHandle) GetWindowRect(FHandle, &r);
    return r.right - r.left;
}

int TForm::Height() const {
    RECT r{};
    if (FHandle) GetWindowRect(FHandle, &r);
    return r.bottom - r.top;
}

std::string TForm::Caption() const {
    if (!FHandle) return {};
    char text[1024];
    // A longer caption is cut to 1023 bytes, since the terminator takes the last place.
    const int n = GetWindowTextA(FHandle, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(std::max(0, n)));
}

void TForm::SetCaption(const std::string& caption) {
    if (FHandle) SetWindowTextA(FHandle, caption.c_str());
}

void TForm::Show() {
    if (FHandle) ShowWindow(FHandle, SW_SHOW);
}

bool TForm::Visible() const { return FHandle && IsWindowVisible(FHandle); }

void TForm::Close() {
    if (!FHandle) return;
    ShowWindow(FHandle, SW_HIDE);
    // A form other than the main one is only hidden and can be shown again.
    if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::InsertControl(TCustomControl* control) {
    // A control listed twice would be painted twice.
    if (std::find(FControls.begin(), FControls.end(), control) == FControls.end()) FControls.push_back(control);
}

void TForm::RemoveControl(TCustomControl* control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATEAPP:
        platform::SetAppActive(wParam != 0);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(FHandle, &paint);
        // Later controls draw over earlier ones where they overlap. A Paint must not add or remove
        // controls, as that would change the vector under this loop.
        for (TCustomControl* control : FControls) TApplication::Guard([control] { control->Paint(); });
        EndPaint(FHandle, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(FHandle, msg, wParam, lParam);
}

LRESULT TForm::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TForm*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Stays 0 when WndProc does not run to its end.
    LRESULT result = 0;
    TApplication::Guard([&] { result = self->WndProc(msg, wParam, lParam); });
    return result;
}
