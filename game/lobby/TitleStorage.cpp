/*
 * Indexes the title records by name when the first storage wakes, and serves copies of them to
 * callers such as TitleHandler.
 */
#include "game/lobby/TitleStorage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void TitleStorage::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    for (const TitleData& data : titleDatas) {
        // emplace never overwrites, so of two records with one name the first in titleDatas stays
        // and the later one is only logged.
        if (!titleDataCache.emplace(data.titleName, data).second) {
            engine::Log::Error("Two title records are named " + data.titleName);
        }
    }
}

void TitleStorage::OnDestroy() {
    // A second storage that never became Instance must not clear the live one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::optional<TitleData> TitleStorage::GetTitleData(const std::string& productKey) const {
    const auto found = titleDataCache.find(productKey);
    if (found == titleDataCache.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace game
