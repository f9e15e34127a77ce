#pragma once
// A book's figure in the lobby: the armature it is drawn by and the sound of its jump.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace game {

struct BookAnimationData {
    std::string bookKey;
    // The armature's name in the animations store.
    std::string armatureName;
    // May be absent: the figure then jumps silently.
    std::shared_ptr<engine::AudioClip> bookAnimationSound;
};

}  // namespace game
