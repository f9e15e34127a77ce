/*
 * Answers what the palette strip shows now: the item count and the instrument type come from
 * currInstrument, the starting index from the shared PaletteStorage. SwicthPalette replaces
 * currInstrument, so later counts and types follow it.
 */
#include "game/coloring/PalleteParams.h"

#include "game/coloring/PaletteStorage.h"

namespace game {

int PalleteParams::CountElements() const {
    if (!currInstrument) {
        return 0;
    }
    const size_t count =
        InstrumentTypeExtension::IsTextureInstrument(currInstrument->instrumentType)
            ? currInstrument->paintingTextures.size()
            : currInstrument->colors.size();
    return static_cast<int>(count);
}

INSTRUMENT_TYPE PalleteParams::CurrentType() const {
    return currInstrument ? currInstrument->instrumentType : INSTRUMENT_TYPE::UNKNOWN;
}

void PalleteParams::SwicthPalette(INSTRUMENT_TYPE type) {
    // A missing storage clears the shown instrument, so CountElements falls to 0 and CurrentType
    // to UNKNOWN.
    currInstrument =
        PaletteStorage::Instance ? PaletteStorage::Instance->GetInstrument(type) : std::nullopt;
}

void PalleteParams::FreezeScroll() {
    // The flag is kept even without a list; a live list is told separately.
    dragEnabled = false;
    if (engine::ScrollList* scrollList = list.Get()) {
        scrollList->SetDragEnabled(false);
    }
}

void PalleteParams::UnFreezeScroll() {
    dragEnabled = true;
    if (engine::ScrollList* scrollList = list.Get()) {
        scrollList->SetDragEnabled(true);
    }
}

int PalleteParams::GetStartColorIndex() const {
    return PaletteStorage::Instance ? PaletteStorage::Instance->GetInstrumentsStartIndex() : 0;
}

}  // namespace game
