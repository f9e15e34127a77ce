/*
 * Writes a log line when the component wakes up.
 */
#include "game/core/GameCoroutineRunner.h"

#include "engine/core/Log.h"

namespace game {

void GameCoroutineRunner::Awake() {
    engine::Log::Info("GameCoroutineRunner created");
}

}  // namespace game
