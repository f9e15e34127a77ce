/*
 * Remembers where the pointer went down and, on release, turns the movement into a direction
 * through Judge. A recognised swipe is first broadcast, if that is switched on, and then handed to
 * the actions registered for it. swipeDirection keeps the last verdict, with ERROR for a movement
 * that was no swipe.
 */
#include "game/ui/SwipeListener.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Messenger.h"

namespace game {

namespace {

// The shortest text that reads back as the same number: "12", "-30.5".
std::string Number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string has to end at the returned pointer.
    return std::string(buffer, result.ptr);
}

}  // namespace

void SwipeListener::SetOnSwipeAction(SWIPE_DIRECTION direction, std::function<void()> action) {
    // Adds to the direction's list instead of replacing it; the actions later run in the order
    // they were registered.
    swipeActions[direction].push_back(std::move(action));
}

std::string SwipeListener::GetDirectionEventName(SWIPE_DIRECTION direction) const {
    switch (direction) {
        case SWIPE_DIRECTION::UP:
            return name() + upEventSuffix;
        case SWIPE_DIRECTION::DOWN:
            return name() + downEventSuffix;
        case SWIPE_DIRECTION::LEFT:
            return name() + leftEventSuffix;
        case SWIPE_DIRECTION::RIGHT:
            return name() + rightEventSuffix;
        default:
            return "";
    }
}

void SwipeListener::OnPointerDown(engine::PointerEventData& event) {
    pointerDownPosition = event.position;
}

void SwipeListener::OnPointerUp(engine::PointerEventData& event) {
    swipeDirection = SWIPE_DIRECTION::ERROR;
    float dx = event.position.x - pointerDownPosition.x;
    float dy = event.position.y - pointerDownPosition.y;
    engine::Log::Error("X: " + Number(dx) + ", Y: " + Number(dy));
    swipeDirection = Judge(dx, dy);
    if (swipeDirection == SWIPE_DIRECTION::ERROR) {
        return;
    }
    if (broadcastEvents) {
        Messenger<>::Broadcast(GetDirectionEventName(swipeDirection));
    }
    // An action may register more actions; they wait for the next swipe.
    std::vector<std::function<void()>> actions = swipeActions[swipeDirection];
    for (const auto& action : actions) {
        // Calling an empty std::function would throw, so empty entries are passed over.
        if (action) {
            action();
        }
    }
}

// Only the longer axis is judged, and a tie counts as vertical. With thresholds of 30, a movement
// of (50, -20) is a right swipe if listenRight is set; (50, 40) without listenRight is ERROR even
// when listenUp is set, as there is no fallback to the shorter axis.
SwipeListener::SWIPE_DIRECTION SwipeListener::Judge(float dx, float dy) const {
    if (std::abs(dx) > std::abs(dy)) {
        if (dx > 0) {
            if (listenRight && std::abs(dx) > thresholdRight) {
                engine::Log::Warning("Right swipe");
                return SWIPE_DIRECTION::RIGHT;
            }
        } else if (listenLeft && std::abs(dx) > thresholdLeft) {
            engine::Log::Warning("Left swipe");
            return SWIPE_DIRECTION::LEFT;
        }
    } else if (dy > 0) {
        if (listenUp && std::abs(dy) > thresholdUp) {
            engine::Log::Warning("Up swipe");
            return SWIPE_DIRECTION::UP;
        }
    } else if (listenDown && std::abs(dy) > thresholdDown) {
        engine::Log::Warning("Down swipe");
        return SWIPE_DIRECTION::DOWN;
    }
    return SWIPE_DIRECTION::ERROR;
}

}  // namespace game
