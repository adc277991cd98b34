// The application: the message loop, the forms it owns, the program's own
// name, and the box that shows an exception escaping an event handler
// (the loop then goes on).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/TComponent.h"

class TForm;
namespace platform {
class TerminationWatch;
}

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Creates a form owned by the application and raises its OnCreate; the
    // first form is the main form, whose closing ends the loop.
    template <class T, class... Args>
    T* CreateForm(Args&&... args) {
        T* form = new T(this, std::forward<Args>(args)...);
        AddForm(form);
        return form;
    }
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and serves messages until Terminate or the end
    // of the main form.
    void Run();
    // Serves the messages waiting now.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Whether the application is the active one.
    bool Active() const;
    // The program file with its folder (CP932, "\" separators).
    std::string ExeName() const;

    // Shows the exception in a box.
    void ShowException(const std::string& message);

    // Runs an event handler: an exception escaping it is shown in a box
    // instead of ending the program.
    static void Guard(const std::function<void()>& handler);

private:
    void AddForm(TForm* form);

    TForm* FMainForm = nullptr;
    std::vector<TForm*> FForms;
    bool FTerminated = false;
    std::unique_ptr<platform::TerminationWatch> FWatch;
};

// The one application object while it exists.
extern TApplication* Application;
