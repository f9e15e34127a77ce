#pragma once
// Ends the bus registrations tied to a scene object when the object is destroyed. The bus
// attaches at most one to each owner.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class MessengerDestroyListener : public engine::Component {
public:
    MessengerDestroyListener();

    void AddOnDestroyAction(std::function<void()> action);

    std::vector<std::function<void()>> onDestroyActions;

protected:
    void OnDestroy() override;
};

}  // namespace game
