/*
 * Looks up a strategy's action in a shared map and falls back to a default one, with a warning, so
 * callers always receive an action.
 */
#include "game/helper/HelperStateActionFactory.h"

#include "engine/core/Log.h"
#include "game/core/EnumExtensions.h"
#include "game/helper/BaseHelperStateAction.h"

namespace game {

std::shared_ptr<IHelperStateAction> HelperStateActionFactory::GetHelperStateAction(
    HELPER_STRATEGY strategy) {
    auto found = helperStateActionStrategies.find(strategy);
    if (found != helperStateActionStrategies.end()) {
        return found->second;
    }
    engine::Log::Warning("Strategy=" + EnumExtensions::GetName(strategy) +
                         " is not contains in a strategies cache! return a default strategy "
                         "action.");
    // A new object per call, owned by a shared pointer as CalmCallable and SleepCallable require.
    return std::make_shared<BaseHelperStateAction>();
}

}  // namespace game
