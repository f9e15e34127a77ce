#pragma once
// Plays a named armature animation a number of times as a routine that ends when the
// animation stops playing, then runs an end action.

#include <functional>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class AnimUtil {
public:
    static engine::Routine PlayArmatureOnce(engine::Armature* armature, std::string playAnimName,
                                            std::function<void()> onEndAction);
    // Endless: the end action runs only once the animation is stopped or replaced.
    static engine::Routine PlayArmatureLoop(engine::Armature* armature, std::string playAnimName,
                                            std::function<void()> onEndAction);
    // A missing armature or animation ends the routine at once without the end action; so
    // does an armature destroyed while the animation plays, for the end action would work on
    // what is gone.
    static engine::Routine PlayArmature(engine::Armature* armature, std::string playAnimName,
                                        int times, std::function<void()> onEndAction);

private:
    // The armature is held as a weak reference from the call on, since the routine outlives
    // the frame in which it was made.
    static engine::Routine PlayArmatureRoutine(engine::Ref<engine::Armature> armature,
                                               std::string playAnimName, int times,
                                               std::function<void()> onEndAction);
};

}  // namespace game
