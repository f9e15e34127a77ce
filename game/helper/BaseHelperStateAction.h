#pragma once
// The behaviour every strategy uses: calm down at the calm position and fall asleep there,
// jump to a random spot and laugh when tapped.

#include "game/helper/IHelperStateAction.h"

namespace game {

class BaseHelperStateAction : public IHelperStateAction {
public:
    void Calm(HelperControllerScript& helper, const HelperData& data) override;
    void Sleep(HelperControllerScript& helper, const HelperData& data) override;
    void ClickOnHelperAction(HelperControllerScript& helper, const HelperData& data) override;
};

}  // namespace game
