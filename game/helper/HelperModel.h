#pragma once
// The helper's current strategy: its behaviour record and the action that carries it out.

#include <memory>
#include <utility>

#include "game/helper/HelperData.h"
#include "game/helper/IHelperStateAction.h"

namespace game {

class HelperModel {
public:
    HelperModel(std::shared_ptr<HelperData> helperData,
                std::shared_ptr<IHelperStateAction> helperAction)
        : helperData_(std::move(helperData)), helperAction_(std::move(helperAction)) {}

    const std::shared_ptr<HelperData>& GetHelperData() const { return helperData_; }
    const std::shared_ptr<IHelperStateAction>& GetHelperAction() const { return helperAction_; }

private:
    std::shared_ptr<HelperData> helperData_;
    std::shared_ptr<IHelperStateAction> helperAction_;
};

}  // namespace game
