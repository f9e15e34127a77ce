#pragma once
// Turns the helper on or off with the server's switch after every login, and turns it on for
// good when the child opens the tutorial's gift.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace game {

class HelperContext : public engine::Component {
public:
    // The helper jumps out of the gift at that position; from then on every run shows it while
    // the server allows.
    static void ActivateHelper(engine::Vector2 positionToCreate);

protected:
    void Start() override;

private:
    void OnLoginSuccess();
    void OnHelperSwitch(const bool& allowed);
};

}  // namespace game
