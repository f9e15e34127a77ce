/*
 * Flattens an instrument received from the protocol into the model the palette shows.
 */
#include "game/coloring/InstrumentModel.h"

namespace game {

InstrumentModel InstrumentModel::FromView(const protocol::InstrumentView& view) {
    InstrumentModel model;
    model.instrumentType = InstrumentTypeExtension::ToEnumInstrumentType(view.strInstrumentType);
    // With 3 open and 2 closed colours the closed ones get indexes 3 and 4; PaletteStorage's start
    // index counts over this joined list.
    for (const auto* list : {&view.openColors, &view.closedColors}) {
        for (const std::string& hex : *list) {
            model.colors.emplace_back(hex);
        }
    }
    for (const auto* list : {&view.openPaintingTextures, &view.closedPaintingTextures}) {
        for (int32_t id : *list) {
            model.paintingTextures.emplace_back(id);
        }
    }
    return model;
}

}  // namespace game
