#pragma once
// Asks to draw on the page.

#include "game/tutorial/TutorialStep.h"

namespace game {

class DrawingStep : public TutorialStep {
public:
    DrawingStep();
    void DoStep() override;
};

}  // namespace game
