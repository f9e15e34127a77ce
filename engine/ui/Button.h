#pragma once
// A control that runs its click listeners when tapped.

#include <functional>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Returns the id that removes it.
    int AddClickListener(std::function<void()> listener);
    void RemoveClickListener(int id);
    void RemoveAllClickListeners();

    // A tap from code: the same as a tap by the pointer.
    void Click() { OnClick(); }
    void OnPointerClick(PointerEventData& event) override;

protected:
    // Runs the listeners while the button takes taps; buttons that react to taps in their own
    // way override it.
    virtual void OnClick();

private:
    ListenerList<> listeners_;
};

}  // namespace engine
