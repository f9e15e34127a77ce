/*
 * Indexes the behaviour records by strategy on waking and keeps its object across scene loads.
 * Lookups hand out the shared record itself, so a calm position set by one holder is seen by the
 * others.
 */
#include "game/helper/HelperDataStorage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EnumExtensions.h"

namespace game {

void HelperDataStorage::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    for (const auto& data : helperDatas) {
        if (!data) {
            continue;
        }
        // The first record for a strategy wins; emplace leaves it in place and a duplicate is
        // merely reported.
        if (!helperDataCache_.emplace(data->GetStrategy(), data).second) {
            engine::Log::Warning("That strategy=" + EnumExtensions::GetName(data->GetStrategy()) +
                                 " already contains in a cache of helper data!");
        }
    }
}

void HelperDataStorage::OnDestroy() {
    // A later instance being destroyed must not clear the pointer to the first.
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::shared_ptr<HelperData> HelperDataStorage::GetHelperData(HELPER_STRATEGY strategy) const {
    auto found = helperDataCache_.find(strategy);
    if (found == helperDataCache_.end()) {
        engine::Log::Error("For that strategy=" + EnumExtensions::GetName(strategy) +
                           " isn't contains a helper data!");
        return nullptr;
    }
    return found->second;
}

}  // namespace game
