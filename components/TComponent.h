// The base of the component layer: TObject, and TComponent, which owns the
// components created with it as their owner and frees them with itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler: called with the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    // Components are never in a designer here.
    bool Designing() const { return false; }

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;  // owned, freed last created first
};
