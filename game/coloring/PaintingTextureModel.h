#pragma once
// One texture item of the palette: an index into the palette storage's texture tables.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/Texture.h"

namespace game {

class PaintingTextureModel {
public:
    // The palette storage holds the items, so they reach its tables through lookups that every
    // storage sets when it is made, not through its header.
    using TextureLookup = std::function<std::shared_ptr<engine::Texture>(int32_t textureId)>;
    static inline TextureLookup tileBrushLookup;
    static inline TextureLookup sparklesLookup;

    int32_t textureId = 0;

    PaintingTextureModel() = default;
    explicit PaintingTextureModel(int32_t id) : textureId(id) {}

    int32_t GetTextureId() const { return textureId; }
    // Null when there is no palette storage or the id is outside its table.
    std::shared_ptr<engine::Texture> GetTileBrushPaintingTexture() const;
    std::shared_ptr<engine::Texture> GetSparklesPaintingTexture() const;
};

}  // namespace game
