#include "engine/ui/ScrollListDrag.h"

#include <algorithm>

namespace engine {

namespace {

// How quickly the speed measured while dragging follows the finger, per second.
constexpr float kVelocityFollowRate = 10;
// How hard the ends resist a drag past them: the farther, the less the content follows.
constexpr float kStretchResistance = 0.55f;

float Stretch(float overshoot, float length) {
    if (length <= 0) {
        return 0;
    }
    return (1 - 1 / (overshoot * kStretchResistance / length + 1)) * length;
}

// The stretch never reaches a whole viewport, so a shown overshoot is kept below that.
float Unstretch(float shown, float length) {
    if (length <= 0) {
        return 0;
    }
    shown = std::min(shown, length * 0.99f);
    return shown / (length - shown) * length / kStretchResistance;
}

}  // namespace

void ScrollListDrag::Begin(int pointerId, float pointer, float scroll, float maxScroll,
                           float viewportLength) {
    pointerId_ = pointerId;
    lastPointer_ = pointer;
    lastFrameScroll_ = scroll;
    Rebase(scroll, maxScroll, viewportLength);
}

float ScrollListDrag::Follow(float pointer, float maxScroll, float viewportLength) {
    lastPointer_ = pointer;
    return Stretched(startScroll_ - (lastPointer_ - startPointer_), maxScroll, viewportLength);
}

void ScrollListDrag::Rebase(float scroll, float maxScroll, float viewportLength) {
    startPointer_ = lastPointer_;
    startScroll_ = Unstretched(scroll, maxScroll, viewportLength);
}

void ScrollListDrag::MeasureVelocity(float scroll, float deltaTime, float& velocity) {
    float frameVelocity = (scroll - lastFrameScroll_) / deltaTime;
    velocity += (frameVelocity - velocity) * std::min(1.0f, deltaTime * kVelocityFollowRate);
    lastFrameScroll_ = scroll;
}

float ScrollListDrag::Stretched(float scroll, float maxScroll, float viewportLength) const {
    if (scroll >= 0 && scroll <= maxScroll) {
        return scroll;
    }
    if (!params_.elastic) {
        return std::clamp(scroll, 0.0f, maxScroll);
    }
    return scroll < 0 ? -Stretch(-scroll, viewportLength)
                      : maxScroll + Stretch(scroll - maxScroll, viewportLength);
}

float ScrollListDrag::Unstretched(float scroll, float maxScroll, float viewportLength) const {
    if (scroll >= 0 && scroll <= maxScroll) {
        return scroll;
    }
    return scroll < 0 ? -Unstretch(-scroll, viewportLength)
                      : maxScroll + Unstretch(scroll - maxScroll, viewportLength);
}

}  // namespace engine
