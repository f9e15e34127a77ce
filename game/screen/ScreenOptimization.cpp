#include "game/screen/ScreenOptimization.h"

namespace game {

void ScreenOptimization::Start() {
    // An action may change the list; the actions set up when the frame began are the ones run.
    const auto actions = Event;
    for (const auto& action : actions) {
        if (action) {
            action();
        }
    }
}

}  // namespace game
