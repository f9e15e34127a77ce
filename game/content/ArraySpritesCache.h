#pragma once
// Decoded sprite arrays (animation frames) by bundle and asset name, found again from any of
// their sprites, and released once no holder shows them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/content/LimitedSizeDictionary.h"

namespace game {

using SpriteArray = std::vector<std::shared_ptr<engine::Sprite>>;

struct ArraySpriteCache {
    std::shared_ptr<SpriteArray> sprites;
    int32_t referencedCount = 0;
};

class ArraySpritesCache {
public:
    static constexpr size_t CAPACITY = 20;

    ArraySpritesCache();
    // The eviction callback points back at this object.
    ArraySpritesCache(const ArraySpritesCache&) = delete;
    ArraySpritesCache& operator=(const ArraySpritesCache&) = delete;

    // Counts a reference on a hit.
    std::shared_ptr<SpriteArray> GetSpriteFromCache(const std::string& bundleName,
                                                    const std::string& assetName);
    void AddSpriteToCache(const std::string& bundleName, const std::string& assetName,
                          const std::shared_ptr<SpriteArray>& sprites);
    // Found through the array's first sprite.
    void AddSpriteReferences(const std::shared_ptr<SpriteArray>& sprites);
    void TryUnloadSprite(const std::shared_ptr<SpriteArray>& sprites);
    void RemoveFromSpriteCacheById(const std::string& key,
                                   const std::shared_ptr<ArraySpriteCache>* entry);

    std::shared_ptr<ArraySpriteCache> FindEntry(const std::shared_ptr<SpriteArray>& sprites);

private:
    void RemoveIds(const ArraySpriteCache& entry);

    LimitedSizeDictionary<std::string, std::shared_ptr<ArraySpriteCache>> spritesCache;
    std::map<uint64_t, std::string> spriteCacheById;
};

}  // namespace game
