#pragma once
// Decoded sprites by bundle and asset name, so that a sprite already loaded is handed out again
// instead of decoded twice, and released once no holder shows it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/content/LimitedSizeDictionary.h"
#include "game/content/SpriteCache.h"

namespace game {

class SpritesCache {
public:
    static constexpr size_t CAPACITY = 100;

    SpritesCache();
    // The eviction callback points back at this object.
    SpritesCache(const SpritesCache&) = delete;
    SpritesCache& operator=(const SpritesCache&) = delete;

    // "{0}#{1}": bundle name, asset name.
    static std::string spriteKey(const std::string& bundleName, const std::string& assetName);

    std::shared_ptr<engine::Sprite> GetSpriteFromCache(const std::string& bundleName,
                                                       const std::string& assetName);
    void AddSpriteToCache(const std::string& bundleName, const std::string& assetName,
                          const std::shared_ptr<engine::Sprite>& sprite);
    void AddSpriteReferences(const std::shared_ptr<engine::Sprite>& sprite);
    void TryUnloadSprite(const std::shared_ptr<engine::Sprite>& sprite);
    // The eviction callback: forgets the entry's sprite id, leaving its texture alone.
    void RemoveFromSpriteCacheById(const std::string& key,
                                   const std::shared_ptr<SpriteCache>* entry);

    // Null when the sprite has no entry.
    std::shared_ptr<SpriteCache> FindEntry(const std::shared_ptr<engine::Sprite>& sprite);
    const LimitedSizeDictionary<std::string, std::shared_ptr<SpriteCache>>& entries() const {
        return spritesCache;
    }

private:
    LimitedSizeDictionary<std::string, std::shared_ptr<SpriteCache>> spritesCache;
    std::map<uint64_t, std::string> spriteCacheById;
};

}  // namespace game
