#pragma once
// The tutorial's four stages with their steps. The driver builds them once a run, so a stage
// resumed after a restart begins again with its first step.

#include <map>

#include "game/tutorial/TutorialStageModel.h"

namespace game {

class TutorialStepFactory {
public:
    static constexpr int kGift = 1;
    static constexpr int kLobby = 2;
    static constexpr int kCatalog = 3;
    static constexpr int kColoringInside = 4;

    static std::map<int, TutorialStageModel> CreateStages();
};

}  // namespace game
