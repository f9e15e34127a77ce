/*
 * Leads the once, loop and counted variants into a single coroutine that starts the animation and
 * then polls its state once a frame. The end action is reached only through the end of that
 * polling loop; the early exits pass it by.
 */
#include "game/core/AnimUtil.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"

namespace game {

engine::Routine AnimUtil::PlayArmatureOnce(engine::Armature* armature, std::string playAnimName,
                                           std::function<void()> onEndAction) {
    return PlayArmature(armature, std::move(playAnimName), 1, std::move(onEndAction));
}

engine::Routine AnimUtil::PlayArmatureLoop(engine::Armature* armature, std::string playAnimName,
                                           std::function<void()> onEndAction) {
    // A count of 0 means endless play, so it must not be used for "do not play".
    return PlayArmature(armature, std::move(playAnimName), 0, std::move(onEndAction));
}

engine::Routine AnimUtil::PlayArmature(engine::Armature* armature, std::string playAnimName,
                                       int times, std::function<void()> onEndAction) {
    return PlayArmatureRoutine(engine::Ref<engine::Armature>(armature), std::move(playAnimName),
                               times, std::move(onEndAction));
}

// The name and the action are taken by value: they are kept in the coroutine's frame, where a
// reference could dangle after the first suspension.
engine::Routine AnimUtil::PlayArmatureRoutine(engine::Ref<engine::Armature> armature,
                                              std::string playAnimName, int times,
                                              std::function<void()> onEndAction) {
    if (!armature) {
        co_return;
    }
    if (!armature->HasAnimation(playAnimName)) {
        engine::Log::Error(armature->name() + " has no animation " + playAnimName);
        co_return;
    }
    std::shared_ptr<engine::ArmatureAnimationState> state = armature->Play(playAnimName, times);
    // When Play returns no state the loop is skipped and the end action runs at once.
    while (state && state->isPlaying()) {
        co_await engine::NextFrame{};
        // The armature may have been destroyed during the wait, so it is tested again after every
        // resumption.
        if (!armature) {
            co_return;
        }
    }
    if (onEndAction) {
        onEndAction();
    }
}

}  // namespace game
