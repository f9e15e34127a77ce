/*
 * Keeps an on/off state, shows or hides the mark to match, and tells listeners of each notified
 * change; taps go through the same setter as code.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    ShowGraphic();
    if (notify) {
        // A listener may destroy this toggle, so the reference is checked before each call and
        // ends the round.
        Ref<Toggle> self(this);
        listeners_.Invoke([&] { return static_cast<bool>(self); }, on);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

int Toggle::AddValueChangedListener(std::function<void(bool)> listener) {
    return listeners_.Add(std::move(listener));
}

void Toggle::RemoveValueChangedListener(int id) {
    listeners_.Remove(id);
}

void Toggle::RemoveAllValueChangedListeners() {
    listeners_.Clear();
}

void Toggle::OnPointerClick(PointerEventData& /*event*/) {
    if (TakesTaps()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic_.Get()) {
        mark->SetEnabled(isOn_);
    }
}

}  // namespace engine
