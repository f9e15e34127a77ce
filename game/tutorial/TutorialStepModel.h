/*
 * Pairs a step number with the action that does the work. Every question about progress and every
 * command goes straight to the action, so the step itself keeps no done flag.
 */
#pragma once
// A step of a stage: its number and what it does.

#include <memory>
#include <utility>

#include "game/tutorial/ITutorialStepAction.h"

namespace game {

class TutorialStepModel {
public:
    // The action must not be null, because the forwarding methods call it unchecked.
    TutorialStepModel(int stepId, std::shared_ptr<ITutorialStepAction> stepAction)
        : stepId_(stepId), stepAction_(std::move(stepAction)) {}

    int GetStepId() const { return stepId_; }
    bool Done() const { return stepAction_->Done(); }
    void SetDone(bool done) { stepAction_->SetDone(done); }
    bool IsStepConditionsSuitable() const { return stepAction_->IsStepConditionsSuitable(); }
    void DoStepAction() { stepAction_->DoStep(); }

private:
    int stepId_;
    std::shared_ptr<ITutorialStepAction> stepAction_;
};

}  // namespace game
