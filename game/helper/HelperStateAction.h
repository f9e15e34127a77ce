#pragma once
// What the helper does when one of its waits ends, and how a wait is asked for.

#include <functional>

namespace game {

class HelperControllerScript;
class HelperData;

using HelperStateAction =
    std::function<void(HelperControllerScript& helper, const HelperData& data)>;
// Always the helper's own WaitFor.
using HelperWaitAction = std::function<void(float waitTime, HelperStateAction onEndAction)>;

}  // namespace game
