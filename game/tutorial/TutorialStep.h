#pragma once
// A step that runs in one scene, by build index, and keeps only whether it was passed.

#include "game/tutorial/ITutorialStepAction.h"

namespace game {

class TutorialStep : public ITutorialStepAction {
public:
    explicit TutorialStep(int sceneIndex) : sceneIndex_(sceneIndex) {}

    bool Done() const override { return done_; }
    void SetDone(bool done) override { done_ = done; }
    bool IsStepConditionsSuitable() const override;

private:
    int sceneIndex_;
    bool done_ = false;
};

}  // namespace game
