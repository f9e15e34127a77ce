#pragma once
// Shows the gift in the middle of the lobby, asks to open it and starts the reminders.

#include "game/tutorial/TutorialStep.h"

namespace game {

class ShowGiftStep : public TutorialStep {
public:
    ShowGiftStep();
    void DoStep() override;
};

}  // namespace game
