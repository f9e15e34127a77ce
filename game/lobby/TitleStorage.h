#pragma once
// The title records of every book, for the whole run.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/lobby/TitleData.h"

namespace game {

class TitleStorage : public engine::Component {
public:
    static inline TitleStorage* Instance = nullptr;

    // Set with the scene, before the object wakes.
    std::vector<TitleData> titleDatas;
    std::map<std::string, TitleData> titleDataCache;

    // None for a key without a record.
    std::optional<TitleData> GetTitleData(const std::string& productKey) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
