#pragma once
// Points at the gift again after its first growth.

#include "game/tutorial/TutorialStep.h"

namespace game {

class IncrementGiftSizeStep : public TutorialStep {
public:
    IncrementGiftSizeStep();
    void DoStep() override;
};

}  // namespace game
