/*
 * Looks the texture id up in the tables of PaletteStorage::Instance.
 */
#include "game/coloring/PaintingTextureModel.h"

#include "game/coloring/PaletteStorage.h"

// The storage is asked at each call, so nothing is cached here.
std::shared_ptr<engine::Texture> PaintingTextureModel::GetTileBrushPaintingTexture() const {
    return PaletteStorage::Instance
               ? PaletteStorage::Instance->GetTileBrushPaintingTexture(textureId)
               : nullptr;
}

std::shared_ptr<engine::Texture> PaintingTextureModel::GetSparklesPaintingTexture() const {
    return PaletteStorage::Instance
               ? PaletteStorage::Instance->GetSparklesPaintingTexture(textureId)
               : nullptr;
}
