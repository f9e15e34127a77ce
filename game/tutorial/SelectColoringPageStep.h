#pragma once
// Asks, in the book's catalog, to pick a page.

#include "game/tutorial/TutorialStep.h"

namespace game {

class SelectColoringPageStep : public TutorialStep {
public:
    SelectColoringPageStep();
    void DoStep() override;
};

}  // namespace game
