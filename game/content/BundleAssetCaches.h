#pragma once
// The per-bundle caches of an asset manager and the look-up steps its kinds share: parse the
// address, answer it from the bundle's cache, else find the loader to queue the load at.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/content/AssetAddress.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/LimitedSizeDictionary.h"

namespace game {

template <class Stored>
class BundleAssetCaches : public engine::Component {
public:
    static constexpr size_t CACHE_CAPACITY = 10;
    using Cache = LimitedSizeDictionary<std::string, std::shared_ptr<Stored>>;

    void ClearCache() { cache.clear(); }
    // The cached asset of url goes, so that its memory leaves with its last user.
    void Forget(const std::string& url) {
        AssetAddress address;
        if (!AssetAddress::Parse(url, address)) {
            return;
        }
        auto found = cache.find(address.bundleInfo.name);
        if (found != cache.end()) {
            found->second.Remove(address.assetName);
        }
    }

    // Null when the bundle has no cache yet.
    const Cache* FindCache(const std::string& bundleName) const {
        auto found = cache.find(bundleName);
        return found == cache.end() ? nullptr : &found->second;
    }

protected:
    // Either stored points at the cached value, or loader is where to queue the load.
    struct Lookup {
        AssetAddress address;
        const std::shared_ptr<Stored>* stored = nullptr;
        AssetBundleManager* loader = nullptr;
    };

    // Empty for an address that cannot name a bundle asset, and for one that is not cached
    // while there is no loader to ask.
    std::optional<Lookup> Resolve(const std::string& url) {
        Lookup lookup;
        if (!AssetAddress::Parse(url, lookup.address)) {
            return std::nullopt;
        }
        lookup.stored =
            getCurrentChache(lookup.address.bundleInfo.name).Find(lookup.address.assetName);
        if (lookup.stored) {
            return lookup;
        }
        lookup.loader = AssetBundleManager::Instance;
        if (!lookup.loader) {
            engine::Log::Error("Can`t load " + url + ": AssetBundleManager.Instance == null");
            return std::nullopt;
        }
        return lookup;
    }

    Cache& getCurrentChache(const std::string& bundleName) {
        auto found = cache.find(bundleName);
        if (found == cache.end()) {
            found = cache.emplace(bundleName, Cache(CACHE_CAPACITY)).first;
        }
        return found->second;
    }

    std::map<std::string, Cache> cache;
};

}  // namespace game
