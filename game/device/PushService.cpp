/*
 * Writes one fixed line to the log and starts nothing.
 */
#include "game/device/PushService.h"

#include "engine/core/Log.h"

namespace game {

void PushService::StartPush() {
    engine::Log::Info(kStartedText);
}

}  // namespace game
