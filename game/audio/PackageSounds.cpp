/*
 * Builds a clip's path from its bare name, so "tap" becomes sounds/tap.ogg in the package folder,
 * and asks RunAssetCache for that path.
 */
#include "game/audio/PackageSounds.h"

#include <string>

#include "engine/platform/Paths.h"
#include "game/core/RunAssetCache.h"

namespace game {

std::shared_ptr<engine::AudioClip> PackageSounds::Load(std::string_view name) {
    const std::string path =
        (engine::Paths::packageFolder() / "sounds" / (std::string(name) + ".ogg")).string();
    return RunAssetCache::Sound(path, [&path] { return engine::AudioClip::Load(path); });
}

}  // namespace game
