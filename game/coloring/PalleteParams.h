#pragma once
// The palette strip's list parameters: the list's own layout, the item template, and the
// instrument whose items the strip shows now.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListParams.h"
#include "game/coloring/InstrumentModel.h"

namespace engine {
class GameObject;
}

namespace game {

class PalleteParams : public engine::ScrollListParams {
public:
    // Makes one item view under the parent: its first child's first child is the swatch image,
    // its fourth child the sparkle marker.
    std::function<engine::GameObject*(engine::GameObject& parent)> itemTemplate;
    // The shape colour items are drawn in; null draws them as plain rectangles.
    std::shared_ptr<engine::Sprite> swatchShape;
    // None before the first switch and for an instrument the palette data lacks.
    std::optional<InstrumentModel> currInstrument;
    // The list these parameters drive, for the drag switch.
    engine::Ref<engine::ScrollList> list;

    // Colours for the colour instruments, textures for WALLPAPER and SPARKLES.
    int CountElements() const;
    // UNKNOWN while no instrument is shown.
    INSTRUMENT_TYPE CurrentType() const;
    void SwicthPalette(INSTRUMENT_TYPE type);
    void FreezeScroll();
    void UnFreezeScroll();
    int GetStartColorIndex() const;
};

}  // namespace game
