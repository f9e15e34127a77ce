#pragma once
// An empty host for the named routine queues, so that they can be stopped together.

#include "engine/core/Component.h"

namespace game {

class CoroutineRunner : public engine::Component {};

}  // namespace game
