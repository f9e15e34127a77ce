#pragma once
// Tells a swipe over its object from a tap: on release it judges the direction of the longer
// movement, and if that direction is listened for and the movement passed its threshold, it
// broadcasts the direction's event and runs the direction's actions.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "protocol/EnumInfo.h"

namespace game {

class SwipeListener : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    GAME_NESTED_ENUM(SwipeListener, SWIPE_DIRECTION, ERROR = 0, UP = 1, DOWN = 2, LEFT = 3,
                     RIGHT = 4);

    bool broadcastEvents = false;
    bool listenUp = false;
    bool listenDown = false;
    bool listenLeft = false;
    bool listenRight = false;
    // Screen pixels the movement must exceed.
    float thresholdUp = 30;
    float thresholdDown = 30;
    float thresholdLeft = 30;
    float thresholdRight = 30;
    std::string upEventSuffix = "_UP";
    std::string downEventSuffix = "_DOWN";
    std::string leftEventSuffix = "_LEFT";
    std::string rightEventSuffix = "_RIGHT";
    engine::Vector2 pointerDownPosition;
    SWIPE_DIRECTION swipeDirection = SWIPE_DIRECTION::ERROR;
    std::map<SWIPE_DIRECTION, std::vector<std::function<void()>>> swipeActions;

    void SetOnSwipeAction(SWIPE_DIRECTION direction, std::function<void()> action);
    // The object's name and the direction's suffix; empty for ERROR.
    std::string GetDirectionEventName(SWIPE_DIRECTION direction) const;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

private:
    SWIPE_DIRECTION Judge(float dx, float dy) const;
};

}  // namespace game
