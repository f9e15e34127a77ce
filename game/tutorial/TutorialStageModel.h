#pragma once
// The steps of a stage still to run, first to last.

#include <deque>
#include <optional>

#include "game/tutorial/TutorialStepModel.h"

namespace game {

class TutorialStageModel {
public:
    void AddStep(TutorialStepModel step) { stageSteps_.push_back(std::move(step)); }
    bool Complete() const { return stageSteps_.empty(); }
    // Takes the next step out of the stage; none when it is complete.
    std::optional<TutorialStepModel> GetNextStep() {
        if (stageSteps_.empty()) {
            return std::nullopt;
        }
        TutorialStepModel step = std::move(stageSteps_.front());
        stageSteps_.pop_front();
        return step;
    }

private:
    std::deque<TutorialStepModel> stageSteps_;
};

}  // namespace game
