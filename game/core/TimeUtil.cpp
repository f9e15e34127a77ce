#include "game/core/TimeUtil.h"

#include <chrono>

namespace game {

int64_t TimeUtil::Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace game
