#pragma once
// The behaviour of each strategy. No strategy has its own yet, so every one gets the default.

#include <map>
#include <memory>

#include "game/events/HelperEvents.h"
#include "game/helper/IHelperStateAction.h"

namespace game {

class HelperStateActionFactory {
public:
    static std::shared_ptr<IHelperStateAction> GetHelperStateAction(HELPER_STRATEGY strategy);

private:
    static inline std::map<HELPER_STRATEGY, std::shared_ptr<IHelperStateAction>>
        helperStateActionStrategies;
};

}  // namespace game
