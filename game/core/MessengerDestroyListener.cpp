#include "game/core/MessengerDestroyListener.h"

#include <exception>

#include "engine/core/Log.h"

namespace game {

MessengerDestroyListener::MessengerDestroyListener() {
    onDestroyActions.reserve(1);
}

void MessengerDestroyListener::AddOnDestroyAction(std::function<void()> action) {
    onDestroyActions.push_back(std::move(action));
}

void MessengerDestroyListener::OnDestroy() {
    // An action may append more; each runs from a copy because appending can move the list.
    for (size_t i = 0; i < onDestroyActions.size(); ++i) {
        if (!onDestroyActions[i]) {
            continue;
        }
        std::function<void()> action = onDestroyActions[i];
        // One failed removal must not leave the object's other handlers registered after it is
        // gone, nor break off the engine's destruction of the object.
        try {
            action();
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }
}

}  // namespace game
