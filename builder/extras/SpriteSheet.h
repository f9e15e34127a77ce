#pragma once
// Packs the builder's sprites into one RGBA sheet, so that an armature's pieces load as one
// texture with a named sub-asset per piece.

#include <string>
#include <vector>

#include "engine/assets/BundleAsset.h"
#include "engine/assets/DecodedImage.h"

namespace builder {

class SpriteSheet {
public:
    // image is straight RGBA; pivot is 0..1 of it from its bottom-left corner.
    void Add(std::string name, engine::DecodedImage image, engine::Vector2 pivot = {0.5f, 0.5f});

    // Rows of pieces, tallest first, with a transparent gap between pieces so that filtering
    // never bleeds a neighbour in.
    engine::DecodedImage Pack(std::vector<engine::BundleSubAsset>& subAssets) const;

private:
    struct Piece {
        std::string name;
        engine::DecodedImage image;
        engine::Vector2 pivot;
    };

    std::vector<Piece> pieces_;
};

}  // namespace builder
