/*
 * Resolves a texture item's id through the lookups that PaletteStorage's constructor installs,
 * giving null while none is set.
 */
#include "game/coloring/PaintingTextureModel.h"

namespace game {

std::shared_ptr<engine::Texture> PaintingTextureModel::GetTileBrushPaintingTexture() const {
    return tileBrushLookup ? tileBrushLookup(textureId) : nullptr;
}

std::shared_ptr<engine::Texture> PaintingTextureModel::GetSparklesPaintingTexture() const {
    return sparklesLookup ? sparklesLookup(textureId) : nullptr;
}

}  // namespace game
