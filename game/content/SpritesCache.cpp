/*
 * Joins a dictionary of limited capacity, from name key to counted sprite, with an index from
 * sprite id to that key. Lookups by name use the dictionary alone; counting starts from a sprite,
 * so it goes through the index to the key and then to the entry. The remove handler keeps the
 * index from naming keys the dictionary has dropped.
 */
#include "game/content/SpritesCache.h"

namespace game {

SpritesCache::SpritesCache() : spritesCache(CAPACITY) {
    spritesCache.AddRemoveHandler(
        [this](const std::string& key, const std::shared_ptr<SpriteCache>* entry) {
            RemoveFromSpriteCacheById(key, entry);
        });
}

std::string SpritesCache::spriteKey(const std::string& bundleName, const std::string& assetName) {
    return bundleName + "#" + assetName;
}

std::shared_ptr<engine::Sprite> SpritesCache::GetSpriteFromCache(const std::string& bundleName,
                                                                 const std::string& assetName) {
    const std::shared_ptr<SpriteCache>* entry = spritesCache.Find(spriteKey(bundleName, assetName));
    return entry && *entry ? (*entry)->sprite : nullptr;
}

void SpritesCache::AddSpriteToCache(const std::string& bundleName, const std::string& assetName,
                                    const std::shared_ptr<engine::Sprite>& sprite) {
    const std::string key = spriteKey(bundleName, assetName);
    if (!sprite || spritesCache.ContainsKey(key)) {
        return;
    }
    // The count starts at 1, so adding a sprite already takes a reference for the caller. A key
    // that is present keeps its first sprite and its count.
    spritesCache.Add(key, std::make_shared<SpriteCache>(SpriteCache{sprite, 1}));
    spriteCacheById[sprite->id()] = key;
}

std::shared_ptr<SpriteCache> SpritesCache::FindEntry(
    const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) {
        return nullptr;
    }
    auto id = spriteCacheById.find(sprite->id());
    if (id == spriteCacheById.end()) {
        return nullptr;
    }
    const std::shared_ptr<SpriteCache>* entry = spritesCache.Find(id->second);
    return entry ? *entry : nullptr;
}

void SpritesCache::AddSpriteReferences(const std::shared_ptr<engine::Sprite>& sprite) {
    if (std::shared_ptr<SpriteCache> entry = FindEntry(sprite)) {
        ++entry->referencedCount;
    }
}

// The texture is not emptied here: the managers' caches may still hand the same sprite out,
// and it would show blank. Its memory goes once the caches have evicted it and no image
// shows it.
void SpritesCache::TryUnloadSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    std::shared_ptr<SpriteCache> entry = FindEntry(sprite);
    if (!entry) {
        return;
    }
    // The test sees the count before the decrement: from 2 the first release leaves 1 and keeps
    // the id, the second sees 1 and erases it. The dictionary entry itself stays until it is
    // evicted.
    if (entry->referencedCount-- <= 1) {
        spriteCacheById.erase(sprite->id());
    }
}

void SpritesCache::RemoveFromSpriteCacheById(const std::string& key,
                                             const std::shared_ptr<SpriteCache>* entry) {
    if (!entry || !*entry || !(*entry)->sprite) {
        return;
    }
    auto id = spriteCacheById.find((*entry)->sprite->id());
    // One sprite may be cached under two keys, and its id then names the later one. If id 7 was
    // added as a#x and then as b#x, evicting a#x finds b#x here and must leave the index alone.
    if (id != spriteCacheById.end() && id->second == key) {
        spriteCacheById.erase(id);
    }
}

}  // namespace game
