#pragma once
// A strategy's behaviour: what calming down, falling asleep and being tapped do.

#include <functional>
#include <memory>

#include "game/helper/HelperStateAction.h"

namespace game {

class IHelperStateAction : public std::enable_shared_from_this<IHelperStateAction> {
public:
    virtual ~IHelperStateAction() = default;

    virtual void Calm(HelperControllerScript& helper, const HelperData& data) = 0;
    virtual void Sleep(HelperControllerScript& helper, const HelperData& data) = 0;
    virtual void ClickOnHelperAction(HelperControllerScript& helper, const HelperData& data) = 0;

    // The operations as callables for the helper's timers; they keep the action alive, since a
    // new strategy may replace it while a timer still waits. The action must be owned by a
    // shared pointer.
    HelperStateAction CalmCallable() {
        return std::bind_front(&IHelperStateAction::Calm, shared_from_this());
    }
    HelperStateAction SleepCallable() {
        return std::bind_front(&IHelperStateAction::Sleep, shared_from_this());
    }
};

}  // namespace game
