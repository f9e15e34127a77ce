#include "engine/ui/Button.h"

#include "engine/core/Ref.h"

namespace engine {

int Button::AddClickListener(std::function<void()> listener) {
    return listeners_.Add(std::move(listener));
}

void Button::RemoveClickListener(int id) {
    listeners_.Remove(id);
}

void Button::RemoveAllClickListeners() {
    listeners_.Clear();
}

void Button::OnPointerClick(PointerEventData& /*event*/) {
    OnClick();
}

void Button::OnClick() {
    if (!TakesTaps()) {
        return;
    }
    // A listener may close the screen this button is on.
    Ref<Button> self(this);
    listeners_.Invoke([&] { return static_cast<bool>(self); });
}

}  // namespace engine
