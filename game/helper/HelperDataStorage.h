#pragma once
// The helper's behaviour records for the whole run, one per kind of scene. The first instance
// serves everyone through Instance; a later one builds no lookup.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/helper/HelperData.h"

namespace game {

class HelperDataStorage : public engine::Component {
public:
    static inline HelperDataStorage* Instance = nullptr;

    // Set by the builder before the object wakes.
    std::vector<std::shared_ptr<HelperData>> helperDatas;

    // None, with an error logged, when no record serves the strategy.
    std::shared_ptr<HelperData> GetHelperData(HELPER_STRATEGY strategy) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<HELPER_STRATEGY, std::shared_ptr<HelperData>> helperDataCache_;
};

}  // namespace game
