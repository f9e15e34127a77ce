#pragma once
// Wires a component's method to a button's taps: the button given, else the one on the
// component's object. The method is not called once the component is gone.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

template <class T>
void ListenToClicks(T* self, engine::Ref<engine::Button>& button, void (T::*method)()) {
    if (!button) {
        button = self->template GetComponent<engine::Button>();
    }
    if (button) {
        button->AddClickListener([target = engine::Ref<T>(self), method] {
            if (target) {
                (target.Get()->*method)();
            }
        });
    }
}

}  // namespace game
