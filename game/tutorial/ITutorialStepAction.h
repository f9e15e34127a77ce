#pragma once
// One step of the tutorial: what starting it does, and whether the child is where it runs.

namespace game {

class ITutorialStepAction {
public:
    virtual ~ITutorialStepAction() = default;

    virtual bool Done() const = 0;
    virtual void SetDone(bool done) = 0;
    virtual void DoStep() = 0;
    virtual bool IsStepConditionsSuitable() const = 0;
};

}  // namespace game
