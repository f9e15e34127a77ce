#pragma once
// A little animated picture element of one coloring page: the page it belongs to, the
// armature it plays and its sound.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace game {

struct PictureElementAnimationData {
    // The page's UniqueId.
    std::string pictureElementAnimationKey;
    // The armature's name in the animation store.
    std::string armatureName;
    std::shared_ptr<engine::AudioClip> pictureElementAnimationSound;
};

}  // namespace game
