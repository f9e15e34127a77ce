#include "game/core/RunAssetCache.h"

namespace game {

namespace {

template <class T, class Make>
std::shared_ptr<T> Remembered(std::map<std::string, std::shared_ptr<T>>& kept,
                              const std::string& key, const Make& make) {
    auto found = kept.find(key);
    if (found != kept.end()) {
        return found->second;
    }
    std::shared_ptr<T> made = make();
    if (made) {
        kept.emplace(key, made);
    }
    return made;
}

}  // namespace

std::shared_ptr<engine::Texture> RunAssetCache::Texture(const std::string& key,
                                                        const MakeTexture& make) {
    return Instance ? Remembered(Instance->textures_, key, make) : make();
}

std::shared_ptr<engine::AudioClip> RunAssetCache::Sound(const std::string& key,
                                                        const MakeSound& make) {
    return Instance ? Remembered(Instance->sounds_, key, make) : make();
}

void RunAssetCache::Awake() {
    if (!Instance) {
        Instance = this;
    }
}

void RunAssetCache::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
