#pragma once
// A control that switches between on and off when tapped, showing its mark only while on.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Listeners hear a change only when notify is set; setting the same value is no change.
    void SetIsOn(bool on, bool notify = true);

    // The mark shown while on.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    int AddValueChangedListener(std::function<void(bool)> listener);
    void RemoveValueChangedListener(int id);
    void RemoveAllValueChangedListeners();

    void OnPointerClick(PointerEventData& event) override;

private:
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    ListenerList<bool> listeners_;
};

}  // namespace engine
