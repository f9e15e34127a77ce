/*
 * Keeps sprite arrays under a key made of bundle and asset name, each with a count of its holders.
 * A second map leads from sprite ids to that key, so holders can add or give back a reference with
 * just the array in hand. The two maps must change together: adding an array records its ids, and
 * the remove handler or the last given-back reference erases them.
 */
#include "game/content/ArraySpritesCache.h"

namespace game {

namespace {

std::string ArrayKey(const std::string& bundleName, const std::string& assetName) {
    return bundleName + "#" + assetName;
}

}  // namespace

ArraySpritesCache::ArraySpritesCache() : spritesCache(CAPACITY) {
    // Without this handler the ids of a removed entry would stay behind and point to a key that is
    // gone.
    spritesCache.AddRemoveHandler(
        [this](const std::string& key, const std::shared_ptr<ArraySpriteCache>* entry) {
            RemoveFromSpriteCacheById(key, entry);
        });
}

std::shared_ptr<SpriteArray> ArraySpritesCache::GetSpriteFromCache(const std::string& bundleName,
                                                                   const std::string& assetName) {
    const std::shared_ptr<ArraySpriteCache>* entry =
        spritesCache.Find(ArrayKey(bundleName, assetName));
    if (!entry || !*entry) {
        return nullptr;
    }
    ++(*entry)->referencedCount;
    return (*entry)->sprites;
}

void ArraySpritesCache::AddSpriteToCache(const std::string& bundleName,
                                         const std::string& assetName,
                                         const std::shared_ptr<SpriteArray>& sprites) {
    const std::string key = ArrayKey(bundleName, assetName);
    // An empty array has no first sprite to be found by later, and a key already present keeps its
    // entry and count.
    if (!sprites || sprites->empty() || spritesCache.ContainsKey(key)) {
        return;
    }
    // Starts at 1 for the caller that just loaded the array; a hit in GetSpriteFromCache adds its
    // own.
    spritesCache.Add(key, std::make_shared<ArraySpriteCache>(ArraySpriteCache{sprites, 1}));
    for (const auto& sprite : *sprites) {
        if (sprite) {
            spriteCacheById[sprite->id()] = key;
        }
    }
}

std::shared_ptr<ArraySpriteCache> ArraySpritesCache::FindEntry(
    const std::shared_ptr<SpriteArray>& sprites) {
    if (!sprites || sprites->empty() || !sprites->front()) {
        return nullptr;
    }
    // Goes from the first sprite's id to the key, then from the key to the entry.
    auto id = spriteCacheById.find(sprites->front()->id());
    if (id == spriteCacheById.end()) {
        return nullptr;
    }
    const std::shared_ptr<ArraySpriteCache>* entry = spritesCache.Find(id->second);
    return entry ? *entry : nullptr;
}

void ArraySpritesCache::AddSpriteReferences(const std::shared_ptr<SpriteArray>& sprites) {
    if (std::shared_ptr<ArraySpriteCache> entry = FindEntry(sprites)) {
        ++entry->referencedCount;
    }
}

// As for single sprites, the textures stay intact while the caches may still hand them out.
void ArraySpritesCache::TryUnloadSprite(const std::shared_ptr<SpriteArray>& sprites) {
    std::shared_ptr<ArraySpriteCache> entry = FindEntry(sprites);
    if (!entry) {
        return;
    }
    // Compares the count before lowering it: 2 becomes 1 and the ids stay, 1 becomes 0 and they
    // go.
    if (entry->referencedCount-- <= 1) {
        RemoveIds(*entry);
    }
}

void ArraySpritesCache::RemoveFromSpriteCacheById(const std::string& /*key*/,
                                                  const std::shared_ptr<ArraySpriteCache>* entry) {
    if (entry && *entry) {
        RemoveIds(**entry);
    }
}

void ArraySpritesCache::RemoveIds(const ArraySpriteCache& entry) {
    if (!entry.sprites) {
        return;
    }
    for (const auto& sprite : *entry.sprites) {
        if (sprite) {
            // Erasing an id that is already gone does nothing, so both removal paths may reach the
            // same entry.
            spriteCacheById.erase(sprite->id());
        }
    }
}

}  // namespace game
