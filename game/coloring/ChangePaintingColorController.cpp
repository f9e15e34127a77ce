#include "game/coloring/ChangePaintingColorController.h"

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/ColorsEvent.h"

namespace game {

void ChangePaintingColorController::Awake() {
    Messenger<InstrumentColorView>::AddListener(
        COLORS_EVENT::COLORS_CHANGED,
        Messenger<InstrumentColorView>::Handler::Bind(
            this, &ChangePaintingColorController::OnColorsChanged),
        gameObject());
}

// The texture stays when a colour instrument follows: the wallpaper and sparkles brushes are
// the only ones that read it.
void ChangePaintingColorController::OnColorsChanged(const InstrumentColorView& view) {
    if (!lineConfig) {
        return;
    }
    if (InstrumentTypeExtension::IsTextureInstrument(view.type)) {
        lineConfig->color = engine::Color::White();
        lineConfig->texture = view.texture;
    } else {
        lineConfig->color = view.color;
    }
}

}  // namespace game
