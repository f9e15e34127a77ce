/*
 * Keeps one instrument's indicator image in step with the palette. At start it asks PaletteStorage
 * for the instrument's start item; after that it follows the COLORS_CHANGED messages that carry
 * its own type. Colour instruments tint the image, SPARKLES swaps its sprite, and WALLPAPER is
 * skipped on both paths.
 */
#include "game/coloring/InstrumentColorController.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/coloring/PaletteStorage.h"
#include "game/core/Messenger.h"
#include "game/events/ColorsEvent.h"

namespace game {

void InstrumentColorController::Start() {
    ShowStartItem();
    Messenger<InstrumentColorView>::AddListener(
        COLORS_EVENT::COLORS_CHANGED,
        Messenger<InstrumentColorView>::Handler::Bind(this,
                                                      &InstrumentColorController::OnColorsChanged),
        gameObject());
}

void InstrumentColorController::ShowStartItem() {
    // With no storage yet the image keeps its authored look until the first matching message.
    const PaletteStorage* storage = PaletteStorage::Instance;
    if (!storage || type == INSTRUMENT_TYPE::WALLPAPER) {
        return;
    }
    if (type == INSTRUMENT_TYPE::SPARKLES) {
        ShowTexture(storage->GetStartSparklesPaintingTexture());
        return;
    }
    const std::optional<engine::Color> color = storage->GetStartInstrumentColor(type);
    engine::Image* image = colorImage.Get();
    // The colour is empty when the palette lacks this instrument or its start item.
    if (color && image) {
        image->SetColor(*color);
    }
}

void InstrumentColorController::OnColorsChanged(const InstrumentColorView& view) {
    // A message names one instrument; without this test a marker colour would also repaint the
    // pencil's indicator.
    if (view.type != type || type == INSTRUMENT_TYPE::WALLPAPER) {
        return;
    }
    if (type == INSTRUMENT_TYPE::SPARKLES) {
        ShowTexture(view.texture);
        return;
    }
    if (engine::Image* image = colorImage.Get()) {
        image->SetColor(view.color);
    }
}

// A missing texture has been logged where it was looked up; the indicator keeps its look.
void InstrumentColorController::ShowTexture(const std::shared_ptr<engine::Texture>& texture) {
    engine::Image* image = colorImage.Get();
    if (image && texture) {
        image->SetSprite(engine::Sprite::Create(texture));
    }
}

}  // namespace game
