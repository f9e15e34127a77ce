/*
 * Sorts the pictures that arrive for a coloring page by the suffix in their names and keeps them
 * until the page is released. SetAsset for textures is the main entry: it stores an outline or
 * region together with its address, or turns a thumbnail into a sprite, and then checks whether
 * the page can be painted. The noted addresses let ReleaseTextures find the same pictures again in
 * the texture cache. The overload for sprites only fills the saved coloring and announces nothing.
 */
#include "game/content/ColoringPageConfig.h"

#include "engine/core/Log.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"

namespace game {

namespace {

// Matches the part anywhere in the text, not only at its end, so "3_music_region_big" still counts
// as a region.
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

engine::Vector2 SizeOf(const engine::Texture& texture) {
    return {static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}

}  // namespace

ColoringPageConfig::ColoringPageConfig(const std::string& id, const std::string& bookKey)
    : bookName(bookKey) {
    UniqueId = id;
    name = id;
}

// Leaves the noted addresses alone, as do the two setters below. Only SetAsset records them, so a
// texture handed in here gives ReleaseTextures no address to forget.
void ColoringPageConfig::Init(std::shared_ptr<engine::Texture> outline,
                              std::shared_ptr<engine::Texture> region, const std::string& id,
                              const std::string& bookKey) {
    outlineTexture = std::move(outline);
    regionTexture = std::move(region);
    UniqueId = id;
    name = id;
    bookName = bookKey;
}

void ColoringPageConfig::SetOutlineTexture(std::shared_ptr<engine::Texture> texture) {
    outlineTexture = std::move(texture);
}

void ColoringPageConfig::SetRegionTexture(std::shared_ptr<engine::Texture> texture) {
    regionTexture = std::move(texture);
}

// The outline decides the size when several pictures are set; the region is asked last. With none
// of them the result is 1 by 1, which keeps both sides above zero.
engine::Vector2 ColoringPageConfig::GetSize() const {
    if (outlineTexture) {
        return SizeOf(*outlineTexture);
    }
    if (StartImage) {
        return SizeOf(*StartImage);
    }
    if (regionTexture) {
        return SizeOf(*regionTexture);
    }
    engine::Log::Info("one of Outline, StartImage or Region picture must be set");
    return {1, 1};
}

void ColoringPageConfig::SetAsset(std::shared_ptr<engine::Texture> texture,
                                  const std::string& url) {
    // Copied before the texture is handed on, and left empty for a null texture, which ends in the
    // warning branch.
    const std::string textureName = texture ? texture->name() : std::string();
    if (texture && Contains(textureName, regionSuffix)) {
        SetRegionTexture(texture);
        regionUrl_ = url;
    } else if (texture && Contains(textureName, outlineSuffix)) {
        SetOutlineTexture(texture);
        outlineUrl_ = url;
    } else if (texture && Contains(textureName, iconSuffix)) {
        if (IsCurrentIcon(*texture)) {
            return;
        }
        // The sprite covers the whole texture with its pivot in the middle: a 200 by 100 texture
        // gives the rectangle 0, 0, 200, 100 and a pivot at 100, 50.
        iconPV->icon = engine::Sprite::Create(texture, {0, 0, texture->width(), texture->height()},
                                              {0.5f, 0.5f}, textureName);
    } else {
        engine::Log::Warning("Unknown " + url + " IS " + (texture ? textureName : "null") +
                             " region/outline TEXTURE2D in ColoringPageConfig " + UniqueId +
                             " in book " + bookName);
    }
    // Outline and region may come in either order: the first finds its partner missing and stays
    // silent, the second triggers both messages. LOAD_PAINT goes out before the page is named.
    if (RegionTexture() && OutlineTexture()) {
        Messenger<>::Broadcast(SceneLoaderEvents::LOAD_PAINT);
        Messenger<std::string, std::string>::Broadcast(kPageEvent, bookName, UniqueId);
    }
}

// Compares name and size instead of pointers, because the same thumbnail loaded twice can be two
// texture objects. Without a current icon the answer is false, so the first thumbnail is accepted.
bool ColoringPageConfig::IsCurrentIcon(const engine::Texture& texture) const {
    const engine::Texture* current =
        iconPV->icon && iconPV->icon->texture() ? iconPV->icon->texture().get() : nullptr;
    return current && current->name() == texture.name() && current->width() == texture.width() &&
           current->height() == texture.height();
}

void ColoringPageConfig::SetAsset(std::shared_ptr<engine::Sprite> sprite, const std::string&) {
    if (sprite && Contains(sprite->name(), iconSuffix)) {
        engine::Log::Info("SetAsset <Sprite> in ColoringPageConfig " + sprite->name());
        iconPV->coloringIcon = std::move(sprite);
        return;
    }
    engine::Log::Warning("Unknown ICON sprite in ColoringPageConfig " + UniqueId + " in book " +
                         bookName);
}

// Drops only the page's own share; a texture still held elsewhere, such as in the cache, stays in
// memory. The thumbnails in iconPV are kept.
void ColoringPageConfig::DisposeTextures() {
    outlineTexture.reset();
    regionTexture.reset();
}

void ColoringPageConfig::ReleaseTextures() {
    if (TextureManager::Instance) {
        TextureManager::Instance->Forget(outlineUrl_);
        TextureManager::Instance->Forget(regionUrl_);
    }
    DisposeTextures();
}

}  // namespace game
