/*
 * Runs the message loop and keeps the forms in creation order. Each message is dispatched inside
 * Guard, so an exception from a handler ends up in a box and the loop continues. Run stops once
 * FTerminated is set, which a quit message, Terminate or the loss of the main form's window can
 * do.
 */
#include "components/TApplication.h"

#include <stdexcept>

#include "components/Dialogs.h"
#include "components/TForm.h"
#include "platform/files/Encoding.h"
#include "platform/files/Paths.h"
#include "platform/files/ProgramFolder.h"
#include "platform/system/TerminationSignals.h"
#include "platform/window/AppState.h"
#include "platform/window/Dialog.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

TApplication* Application = nullptr;

TApplication::TApplication() : FWatch(std::make_unique<platform::TerminationWatch>()) { Application = this; }

TApplication::~TApplication() {
    // Each form's OnDestroy runs while the whole form still exists.
    for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) (*it)->DoDestroy();
    // The watch has the main form's window as its target, so it goes before the base destructor
    // frees the owned forms.
    FWatch.reset();
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(TForm* form) {
    FForms.push_back(form);
    // Set before DoCreate, so that OnCreate already finds MainForm. An exception in OnCreate is
    // shown and the form stays in the list.
    if (!FMainForm) {
        FMainForm = form;
        FWatch->SetTarget(form->Handle());
    }
    Guard([form] { form->DoCreate(); });
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    MSG msg;
    while (!FTerminated) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            FTerminated = true;
            break;
        }
        TranslateMessage(&msg);
        Guard([&msg] { DispatchMessage(&msg); });
        if (FMainForm && !FMainForm->Handle()) FTerminated = true;
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessage has taken the quit message off the queue, so the flag must carry it to Run,
        // which would otherwise wait for another message.
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            break;
        }
        TranslateMessage(&msg);
        Guard([&msg] { DispatchMessage(&msg); });
    }
}

void TApplication::Terminate() {
    // The posted message wakes a loop blocked in GetMessage; the flag alone would not. Repeated
    // calls post it only once.
    if (!FTerminated) PostQuitMessage(0);
    FTerminated = true;
}

bool TApplication::Active() const { return platform::AppActive(); }

std::string TApplication::ExeName() const {
    std::string name;
    // If the name has no CP932 form, the result is the folder alone.
    if (!platform::Utf8ToCp932(platform::ProgramFileNameUtf8(), name)) name.clear();
    return platform::ProgramDirectory() + name;
}

void TApplication::ShowException(const std::string& message) {
    TModalScope modal;
    MessageBoxA(platform::MainWindow(), message.c_str(), "tovan", MB_OK | MB_ICONERROR);
}

void TApplication::Guard(const std::function<void()>& handler) {
    // The text is copied out so that the box opens after the catch block has ended and the
    // exception is gone.
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (const std::string& text) {
        message = text;
    } catch (const char* text) {
        message = text ? text : "";
    } catch (...) {
        message = "Exception";
    }
    if (Application)
        Application->ShowException(message);
    else {
        TModalScope modal;
        MessageBoxA(platform::MainWindow(), message.c_str(), "tovan", MB_OK | MB_ICONERROR);
    }
}
