#pragma once
// One swatch of the palette strip and the parts the palette fills in: the swatch image, the
// sparkle marker, and the colour or texture the item stands for.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollViewHolder.h"
#include "game/audio/SoundUI.h"

namespace game {

class PaletteViewHolder : public engine::ScrollViewHolder {
public:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Image> magicImg;
    engine::Color color;
    // Null for colour items.
    std::shared_ptr<engine::Texture> tileTexture;
    // May be absent.
    engine::Ref<SoundUI> soundUI;
};

}  // namespace game
