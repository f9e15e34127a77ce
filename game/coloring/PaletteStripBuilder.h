#pragma once
// Builds the coloring screen's palette strip: a recycling list of round swatches with its
// adapter, parameters and the palette behaviour on the strip's object.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "game/coloring/ColoringPalette.h"

namespace engine {
class GameObject;
}

namespace game {

class PaletteStripBuilder {
public:
    // 12 mm at the 264 dpi of the reference screen, in its canvas units.
    static constexpr float kMinTouchSize = 125;
    static constexpr float kSpacing = 16;

    // The strip must be placed and sized first, under the scene's canvas: the swatches are as
    // long as the strip is thick and scroll along its longer side, with room at both ends for
    // the first and last to reach the middle. The click sound plays on a tap of a swatch.
    static ColoringPalette* Build(engine::GameObject& strip,
                                  std::shared_ptr<engine::AudioClip> clickSound = nullptr,
                                  INSTRUMENT_TYPE startInstrument = INSTRUMENT_TYPE::PENCIL);

    // A white disc with a smooth rim on a transparent square, the round shape of the
    // swatches and the instrument indicators, to be tinted.
    static std::shared_ptr<engine::Sprite> DiscSprite(int diameter);
};

}  // namespace game
