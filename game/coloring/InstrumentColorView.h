#pragma once
// What the palette chose for an instrument: a colour for the colour instruments, a texture for
// wallpaper and sparkles.

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "game/coloring/InstrumentTypeExtension.h"

namespace game {

struct InstrumentColorView {
    INSTRUMENT_TYPE type = INSTRUMENT_TYPE::UNKNOWN;
    engine::Color color;
    std::shared_ptr<engine::Texture> texture;
};

}  // namespace game
