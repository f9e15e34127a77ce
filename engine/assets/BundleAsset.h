#pragma once
// One asset loaded out of a bundle: its data as its type needs it, decoded off the main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// TEXTURE and SPRITE are PNG or JPEG images; JSON and SCENE are JSON text (templates,
// armatures, animator controllers, scene data); TEXT is any UTF-8 text; AUDIO is a WAV or OGG
// file.
enum class BundleAssetType { TEXTURE, SPRITE, JSON, TEXT, AUDIO, SCENE };

inline constexpr std::array<std::pair<BundleAssetType, std::string_view>, 6> kBundleAssetTypes{{
    {BundleAssetType::TEXTURE, "texture"},
    {BundleAssetType::SPRITE, "sprite"},
    {BundleAssetType::JSON, "json"},
    {BundleAssetType::TEXT, "text"},
    {BundleAssetType::AUDIO, "audio"},
    {BundleAssetType::SCENE, "scene"},
}};

// The manifest's spelling.
inline std::string_view BundleAssetTypeName(BundleAssetType type) {
    for (const auto& [value, name] : kBundleAssetTypes) {
        if (value == type) {
            return name;
        }
    }
    return {};
}

inline std::optional<BundleAssetType> ParseBundleAssetType(std::string_view name) {
    for (const auto& [value, spelling] : kBundleAssetTypes) {
        if (spelling == name) {
            return value;
        }
    }
    return std::nullopt;
}

// A named rectangle of an image asset, as a sprite sheet lists its frames.
struct BundleSubAsset {
    std::string name;
    PixelRect rect;
    // 0..1 of the rectangle, from its bottom-left corner.
    Vector2 pivot{0.5f, 0.5f};
};

struct BundleAsset {
    std::string name;
    BundleAssetType type = BundleAssetType::TEXT;
    // The stored file, for AUDIO.
    std::vector<uint8_t> bytes;
    // For JSON, TEXT and SCENE.
    std::string text;
    // For TEXTURE and SPRITE.
    std::shared_ptr<Texture> texture;
    // For SPRITE: its rectangle of the texture, the whole texture unless the manifest says.
    std::shared_ptr<Sprite> sprite;
    // One sprite of the texture for each sub-asset, in manifest order.
    std::vector<std::shared_ptr<Sprite>> subAssets;
};

}  // namespace engine
