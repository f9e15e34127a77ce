/*
 * Writes a log line when the engine wakes the component.
 */
#include "game/core/GameCoroutineRunner.h"

#include "engine/core/Log.h"

void GameCoroutineRunner::Awake() {
    engine::Log::Info("GameCoroutineRunner created");
}
