#pragma once
// Freezes the carousel on the book the hand points at and asks to open it.

#include "game/tutorial/TutorialStep.h"

namespace game {

class OpenCatalogStep : public TutorialStep {
public:
    OpenCatalogStep();
    void DoStep() override;
};

}  // namespace game
