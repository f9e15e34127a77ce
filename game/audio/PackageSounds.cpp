#include "game/audio/PackageSounds.h"

#include <string>

#include "engine/platform/Paths.h"

namespace game {

std::shared_ptr<engine::AudioClip> PackageSounds::Load(std::string_view name) {
    return engine::AudioClip::Load(
        (engine::Paths::packageFolder() / "sounds" / (std::string(name) + ".ogg")).string());
}

}  // namespace game
