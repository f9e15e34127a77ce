#pragma once
// Asks, on the coloring screen, to pick an instrument.

#include "game/tutorial/TutorialStep.h"

namespace game {

class SelectInstrumentStep : public TutorialStep {
public:
    SelectInstrumentStep();
    void DoStep() override;
};

}  // namespace game
