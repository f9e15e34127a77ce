#pragma once
// The tutorial's lobby stage object: asks the child to open the book the hand points at, and
// opens it once the helper has cheered and the step is passed.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/tutorial/LobbyTutorialAnimationController.h"
#include "game/tutorial/TutorialStageController.h"

namespace game {

class LobbyTutorialController : public TutorialStageController {
public:
    // Set by the builder.
    engine::Ref<LobbyTutorialAnimationController> animController;

    void RunIdleTimer();
    void PlayPointingAnimation() override;
    void OnStepSucceed(const std::string& ProductKey);
    void BroadcastStepPassedAfterAnimation(const std::string& ProductKey);

protected:
    void Awake() override;
    std::shared_ptr<engine::AudioClip> PromptClip() override;

private:
    void OnOpenAudio();
};

}  // namespace game
