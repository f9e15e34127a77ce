#pragma once
// Asks to pick a colour.

#include "game/tutorial/TutorialStep.h"

namespace game {

class SelectColorStep : public TutorialStep {
public:
    SelectColorStep();
    void DoStep() override;
};

}  // namespace game
