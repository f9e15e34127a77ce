/*
 * Turns a loaded bundle asset into the kind of object a manager hands out. Textures and sprites
 * are already in the asset and are shared or wrapped, while audio clips and templates are decoded
 * here from its bytes or text. Null means the asset does not hold that kind or could not be
 * decoded.
 */
#include "game/content/AssetFromBundle.h"

#include "engine/core/Log.h"

namespace game {

std::shared_ptr<engine::Texture> AssetFromBundle<engine::Texture>::From(
    const engine::BundleAsset& asset) {
    return asset.texture;
}

std::shared_ptr<engine::Sprite> AssetFromBundle<engine::Sprite>::From(
    const engine::BundleAsset& asset) {
    if (asset.sprite) {
        return asset.sprite;
    }
    return asset.texture ? engine::Sprite::Create(asset.texture) : nullptr;
}

// An asset with only a texture still gives an array, of the one sprite From makes. When From gives
// null the result is null too, not an array holding a null entry.
std::shared_ptr<SpriteArray> AssetFromBundle<engine::Sprite>::Array(
    const engine::BundleAsset& asset) {
    if (!asset.subAssets.empty()) {
        return std::make_shared<SpriteArray>(asset.subAssets);
    }
    std::shared_ptr<engine::Sprite> sprite = From(asset);
    return sprite ? std::make_shared<SpriteArray>(SpriteArray{sprite}) : nullptr;
}

// The type is checked before decoding, so an asset of another kind gives null silently and only a
// failed decode is logged.
std::shared_ptr<engine::AudioClip> AssetFromBundle<engine::AudioClip>::From(
    const engine::BundleAsset& asset) {
    if (asset.type != engine::BundleAssetType::AUDIO) {
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::FromBytes(asset.bytes, asset.name, error);
    if (!clip) {
        engine::Log::Error(error);
    }
    return clip;
}

std::shared_ptr<engine::Template> AssetFromBundle<engine::Template>::From(
    const engine::BundleAsset& asset) {
    if (asset.type != engine::BundleAssetType::JSON) {
        return nullptr;
    }
    std::string error;
    std::optional<engine::Template> parsed = engine::Template::Parse(asset.text, asset.name, error);
    if (!parsed) {
        engine::Log::Error(error);
        return nullptr;
    }
    return std::make_shared<engine::Template>(std::move(*parsed));
}

}  // namespace game
