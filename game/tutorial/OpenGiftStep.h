#pragma once
// Points at the gift once more after its second growth.

#include "game/tutorial/TutorialStep.h"

namespace game {

class OpenGiftStep : public TutorialStep {
public:
    OpenGiftStep();
    void DoStep() override;
};

}  // namespace game
