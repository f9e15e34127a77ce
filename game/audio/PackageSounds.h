#pragma once
// The sound clips the build puts into the package folder (sounds/NAME.ogg).

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace game {

class PackageSounds {
public:
    // None, with the failure logged, when the clip is missing or unreadable.
    static std::shared_ptr<engine::AudioClip> Load(std::string_view name);
};

}  // namespace game
