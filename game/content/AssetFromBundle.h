#pragma once
// How an asset of each kind the managers hand out is taken from what a bundle loaded.

#include <memory>
#include <string>

#include "engine/assets/BundleAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/ArraySpritesCache.h"

namespace game {

template <class T>
struct AssetFromBundle;

template <>
struct AssetFromBundle<engine::Texture> {
    static std::shared_ptr<engine::Texture> From(const engine::BundleAsset& asset);
};

template <>
struct AssetFromBundle<engine::Sprite> {
    // A texture asset gives a sprite of the whole texture.
    static std::shared_ptr<engine::Sprite> From(const engine::BundleAsset& asset);
    // The sub-assets, or the sprite itself when it has none; null when there is no sprite.
    static std::shared_ptr<SpriteArray> Array(const engine::BundleAsset& asset);
};

template <>
struct AssetFromBundle<engine::AudioClip> {
    static std::shared_ptr<engine::AudioClip> From(const engine::BundleAsset& asset);
};

template <>
struct AssetFromBundle<engine::Template> {
    static std::shared_ptr<engine::Template> From(const engine::BundleAsset& asset);
};

}  // namespace game
