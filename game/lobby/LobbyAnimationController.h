#pragma once
// The lobby's show and hide transitions: the interface animators play them, and when the hide
// has played the scene loader is asked for the book's catalog.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class LobbyAnimationController : public engine::Component {
public:
    // Set with the scene, before the object wakes; at least one.
    std::vector<engine::Ref<engine::Animator>> uiAnimators;
    const std::string hiddenTrigger = "HIDDEN";
    const std::string idleTrigger = "IDLE";
    const std::string showTrigger = "SHOW";
    const std::string reversedTrigger = "REVERSED";

protected:
    void Awake() override;
    void Start() override;

private:
    void Show();
    void Hide(const std::string& bookKey);
    // Sets the trigger on every animator and answers the length of the clip the last one plays.
    float SetTrigger(const std::string& trigger) const;
    static engine::Routine ShowTransition(engine::Ref<LobbyAnimationController> self);
    static engine::Routine HideTransition(engine::Ref<LobbyAnimationController> self,
                                          std::string bookKey);
};

}  // namespace game
