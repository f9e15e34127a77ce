#include "game/screen/UIReverseScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Messenger.h"
#include "game/events/PopupEvent.h"

namespace game {

void UIReverseScaler::Awake() {
    // The registration ends with the object; the weak reference covers this component going
    // away alone before that.
    Messenger<engine::Vector2>::AddListener(
        POPUP_EVENT::SCALE_UI,
        [self = engine::Ref<UIReverseScaler>(this)](const engine::Vector2& stretch) {
            if (self) {
                self->Scale(stretch);
            }
        },
        gameObject());
    if (scale) {
        Scale(*scale);
    }
}

void UIReverseScaler::Scale(const engine::Vector2& stretch) {
    if (stretch.x == 0 || stretch.y == 0) {
        return;
    }
    transform().SetLocalScale({1 / stretch.x, 1 / stretch.y, 0});
}

}  // namespace game
