#pragma once
// The game's popups: their template builders, registered once a run, and the list of popup
// kinds with their templates and default priorities that every scene gets.

#include <vector>

#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManagerLight.h"

namespace game {

class PopupTemplates {
public:
    static std::vector<PopupManagerLight::PopupEntry> Register();
    // Smaller is drawn higher: the gate over everything, the notices over what they report on.
    static std::vector<PopupInfo> DefaultPriorities();
};

}  // namespace game
